// The commands of tembrix-vpm, each listed once: its name, arguments, options and help,
// and which program runs it. tembrix-vpm runs the plain commands itself and hands the
// sound commands (they play, record or convert audio) to tembrix-vpm-sound by exec, so
// that it starts without the sound and audio-file libraries. Both programs read this
// table: the arguments are checked and --help is answered by the same code in each.
#pragma once
#include <limits>
#include <string>
#include <utility>
#include <vector>

class Args;
using Runner = int (*)(const Args&);

// A text of the help, kept here in English (the catalogs' message id, marked with
// TR_NOOP) with the values of its placeholders, and translated only when shown: the
// table is built before the user's language is known.
struct HelpText {
    const char* english = "";
    std::vector<std::string> values;  // for %s, %1$s ... in order; two at most

    HelpText() = default;
    HelpText(const char* text, std::vector<std::string> filled = {}) : english(text), values(std::move(filled)) {}
    // In the user's language, its placeholders filled.
    std::string Shown() const;
};

// One argument ("FILE") or option ("--sample") of a command.
struct Param {
    enum class Kind { Text, Whole, Number, Flag };
    static constexpr double kNone = std::numeric_limits<double>::infinity();

    const char* name;
    Kind kind = Kind::Text;
    const char* value = nullptr;  // an option's value, as usage and help name it ("N")
    HelpText help;                // an option's line in the command's help
    bool required = false;
    int oneOf = 0;  // options sharing a nonzero group: exactly one of them is given
    bool many = false;  // the last argument: one value or more ("N...")
    double min = -kNone, max = kNone;  // the range of a Whole or a Number

    bool IsOption() const { return name[0] == '-'; }
    // A whole number, or any number, within [lo, hi].
    Param Whole(double lo = -kNone, double hi = kNone) const { return Ranged(Kind::Whole, lo, hi); }
    Param Number(double lo, double hi) const { return Ranged(Kind::Number, lo, hi); }
    Param Required() const {
        Param p = *this;
        p.required = true;
        return p;
    }
    // An argument in a group is given or not, as the group's options are.
    Param OneOf(int group) const {
        Param p = *this;
        p.oneOf = group;
        if (!p.IsOption()) p.required = false;
        return p;
    }
    Param Many() const {
        Param p = *this;
        p.many = true;
        return p;
    }

private:
    Param Ranged(Kind k, double lo, double hi) const {
        Param p = *this;
        p.kind = k;
        p.min = lo;
        p.max = hi;
        return p;
    }
};

// A positional argument; every one is required, in the order listed.
inline Param argument(const char* name) { return Param{name, Param::Kind::Text, nullptr, {}, true}; }
// An option that takes a value: "--device NAME".
inline Param option(const char* name, const char* value, HelpText help) {
    return Param{name, Param::Kind::Text, value, std::move(help)};
}
// An option that takes none: "--strict".
inline Param flag(const char* name, HelpText help) {
    return Param{name, Param::Kind::Flag, nullptr, std::move(help)};
}
// A positional argument that may be left out; only the last may be.
inline Param optional_argument(const char* name) { return Param{name, Param::Kind::Text, nullptr, {}, false}; }

struct Command {
    enum class Program { Tool, SoundHelper };

    const char* name;
    Program program;  // which program runs it
    Runner run;       // null in the program that does not run it
    const char* summary;                // its line in the tool's help (English, TR_NOOP)
    std::vector<HelpText> description;  // its help, between the usage line and the options, in paragraphs
    std::vector<Param> params;

    // "tembrix-vpm replace FILE N AUDIO [--no-trim] [--no-loudness]"
    std::string Usage() const;
};

// Every command, in the order the tool's help lists them. Built into each program
// with only that program's runners (command_table.cpp).
const std::vector<Command>& command_table();

// Figures the help states for the sound commands, whose own constants live with the
// sound layer (the commands check that they agree).
constexpr int kMaxRecordSeconds = 60;    // the longest take: the largest --seconds of record
constexpr int kMaxSentencePlaySeconds = 60;  // the most of a sentence that play plays
constexpr int kSpeakMinRate = 80, kSpeakMaxRate = 450;  // speak --rate, words per minute
constexpr int kSpeakMaxPitch = 100;                     // speak --pitch, from 0
constexpr int kSpeakCommandSeconds = 30;                // the longest a --command may take for one sample
