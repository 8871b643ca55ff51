// monitor.h - the boot loader and the resident monitor of the simulated
// board: handshake, script and monitor uploads, monitor commands, and the
// binary hex records decoded into a memory image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "board_sim.h"

namespace boardsim {

class Monitor {
  public:
    explicit Monitor(const Options& options) : options_(options) {}

    // 0x00 outside an upload: the board resets into its loader.
    std::string reset(const Faults& faults);
    // The answer to one received byte while the loader or monitor runs.
    std::string feed(std::uint8_t byte, const Faults& faults);
    // The line stayed quiet for the stage gap: ends the upload, or drops
    // the unfinished record or 'G'.
    std::string on_quiet(const Faults& faults);

    Mode mode() const { return mode_; }
    // True while a quiet line would end something: an upload without a
    // known size that has started, or an unfinished record or 'G'.
    bool waiting_for_quiet() const;
    // True when an incoming 0x00 must be taken as data, not as a reset.
    bool taking_data() const;
    // Set by 'g': the interpreter takes over; reading clears it.
    bool take_start_request();

    const std::string& script() const { return script_; }
    const std::string& monitor_image() const { return monitor_image_; }
    const std::map<std::uint32_t, std::uint8_t>& memory() const { return memory_; }
    std::size_t records_received() const { return records_received_; }
    const std::string& record_markers() const { return record_markers_; }
    std::size_t checksum_failures() const { return checksum_failures_; }
    unsigned rate_code() const { return rate_code_; }
    // The rate in bits per second the last 'B' since the reset set; 0 while
    // none did (the board then takes the host at any rate).
    unsigned agreed_rate() const { return rate_agreed_ ? rate_from_code(rate_code_) : 0; }

  private:
    enum class Command { Idle, AfterD, GoAddress, Baud, Record };

    std::string take_upload_byte(std::uint8_t byte, const Faults& faults);
    std::string finish_upload(const Faults& faults);
    std::string feed_command(std::uint8_t byte, const Faults& faults);
    std::string start_command(std::uint8_t byte, const Faults& faults);
    std::string take_record_byte(std::uint8_t byte, const Faults& faults);
    std::string finish_record(const Faults& faults);
    void apply_record();
    std::string take_baud_byte(std::uint8_t byte, const Faults& faults);

    const Options& options_;
    Mode mode_ = Mode::BootLoader;
    Command command_ = Command::Idle;
    bool download_mode_ = false;
    bool start_requested_ = false;

    std::string script_;
    std::string monitor_image_;
    char marker_ = 0;     // of the record in progress
    std::string record_;  // bytes after the marker of the record in progress
    std::string baud_digits_;
    std::size_t go_bytes_ = 0;

    std::map<std::uint32_t, std::uint8_t> memory_;
    std::uint32_t base_ = 0;  // from segment and linear base records
    std::size_t records_received_ = 0;
    std::string record_markers_;
    std::size_t checksum_failures_ = 0;
    unsigned rate_code_ = 6;
    bool rate_agreed_ = false;
};

}  // namespace boardsim
