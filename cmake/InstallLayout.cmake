# Where the installed pieces go and how they find each other.
#
#   bin/                 torvik, board-sim, sarn-term
#   <libdir>/            libsarn.so.1 (and the libsarn.so link for developers)
#   <libdir>/sarn/       libtvkplatform.so, the platform layer libsarn and the
#                        programs share; private, so it has no version of its own
#   share/torvik/        bas.kwd, sample.bas and the user guide (guide/)
#
# Installed programs and libsarn find the private folder relative to their
# own place ($ORIGIN), so an installed tree works wherever it is unpacked.
include(GNUInstallDirs)

# Whatever names no component of its own belongs to the program's package.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)

set(TORVIK_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/sarn)
set(TORVIK_DATADIR ${CMAKE_INSTALL_DATADIR}/torvik)

# Programs: the private folder, and the library folder when the loader does
# not search it by itself (an install outside the system folders).
set(CMAKE_INSTALL_RPATH "$ORIGIN/../${TORVIK_PRIVATE_LIBDIR}")
if(NOT "${CMAKE_INSTALL_FULL_LIBDIR}" IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
  list(APPEND CMAKE_INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
