// Fuzz target of the editor's regular-expression machine: compiles the
// first NUL-separated part of the input as a pattern, runs it over the second
// and expands the third as a template, checking what every result promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "edit_regex.h"

namespace {

// The NUL-separated parts of the input, missing ones empty.
struct Parts {
    std::string pattern, subject, tmpl;
};

Parts Split(const uint8_t* data, size_t size) {
    Parts parts;
    std::string* fields[] = {&parts.pattern, &parts.subject, &parts.tmpl};
    size_t field = 0;
    for (size_t i = 0; i < size && field < 3; ++i) {
        if (data[i] == 0) {
            ++field;
        } else {
            fields[field]->push_back(static_cast<char>(data[i]));
        }
    }
    return parts;
}

void Require(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Parts parts = Split(data, size);
    SECEditRegex re;
    if (!re.Compile(parts.pattern.c_str()))
        return 0;
    Require(re.Program().size() <= SECEditRegex::kMaxProgramSize);
    Require(!re.Dump().empty());
    re.SetWorkLimit(200'000);

    const char* subject = parts.subject.c_str();
    const int offset = re.Execute(subject);
    if (offset < 0) {
        Require(re.groupStart(0) == nullptr);
    } else {
        const char* end = subject + parts.subject.size();
        Require(re.groupStart(0) == subject + offset);
        Require(re.groupEnd(0) >= re.groupStart(0) && re.groupEnd(0) <= end);
        for (int n = 1; n < SECEditRegex::kGroups; ++n) {
            if (!re.groupStart(n) || !re.groupEnd(n))
                continue;
            Require(re.groupStart(n) >= re.groupStart(0) && re.groupEnd(n) <= re.groupEnd(0));
        }
        // What the search uses to pass over lines must hold for every match.
        const std::string_view match(re.groupStart(0), re.groupEnd(0) - re.groupStart(0));
        const std::string_view required = re.RequiredText();
        if (re.RequiredAtStart())
            Require(offset == 0 && match.substr(0, required.size()) == required);
        Require(match.find(required) != std::string_view::npos);
        if (re.mustHave())
            Require(match.find(std::string_view(re.mustHave(), re.mustHaveLength())) !=
                    std::string_view::npos);
        if (re.anchored())
            Require(offset == 0);
        if (re.firstChar())
            Require(subject[offset] == static_cast<char>(re.firstChar()));
    }
    auto expansion = re.Expand(parts.tmpl.c_str());
    Require(expansion != nullptr);
    Require(std::strlen(expansion.get()) <= parts.tmpl.size() * (parts.subject.size() + 1));
    return 0;
}
