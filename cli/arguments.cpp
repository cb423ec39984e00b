#include "cli/arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "base/translate.h"

namespace {

constexpr char kTool[] = "tembrix-vpm";

// The usage line of the tool itself, after a usage error that names no command.
std::string tool_usage() { return tr("tembrix-vpm COMMAND [ARGS]; 'tembrix-vpm --help' lists the commands"); }

std::string range_text(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

// "--seconds S": how usage and messages name an option with its value.
std::string with_value(const Param& p) {
    if (!p.IsOption()) return std::string(p.name) + (p.many ? "..." : "");
    return p.value ? std::string(p.name) + " " + p.value : std::string(p.name);
}

// Positionals, then options: "FILE N --seconds S [--device NAME]". Options of one
// group are joined: "--sample N | --sentence N".
std::string synopsis(const Command& c) {
    std::string s;
    for (const Param& p : c.params)
        if (!p.IsOption() && !p.oneOf)
            s += std::string(s.empty() ? "" : " ") + (p.required ? with_value(p) : "[" + with_value(p) + "]");
    // An argument in a group is shown with the group's options: "FILE N... | --all".
    int group = 0;
    for (const Param& p : c.params) {
        if (!p.IsOption() && !p.oneOf) continue;
        const bool joined = p.oneOf && p.oneOf == group;
        group = p.oneOf;
        const std::string shown = p.oneOf || p.required ? with_value(p) : "[" + with_value(p) + "]";
        s += (joined ? " | " : s.empty() ? "" : " ") + shown;
    }
    return s;
}

// "--seconds takes a number from 1 to 60, not '99'": what `p` takes, and the `text` it got.
std::string number_fault(const Param& p, const std::string& text) {
    const bool low = p.min > -Param::kNone, high = p.max < Param::kNone;
    const std::string lo = range_text(p.min), hi = range_text(p.max);
    if (p.kind == Param::Kind::Whole) {
        if (low && high) return trf("%s takes a whole number from %s to %s, not '%s'", p.name, lo, hi, text);
        if (low) return trf("%s takes a whole number from %s up, not '%s'", p.name, lo, text);
        if (high) return trf("%s takes a whole number up to %s, not '%s'", p.name, hi, text);
        return trf("%s takes a whole number, not '%s'", p.name, text);
    }
    if (low && high) return trf("%s takes a number from %s to %s, not '%s'", p.name, lo, hi, text);
    if (low) return trf("%s takes a number from %s up, not '%s'", p.name, lo, text);
    if (high) return trf("%s takes a number up to %s, not '%s'", p.name, hi, text);
    return trf("%s takes a number, not '%s'", p.name, text);
}

// The whole text as a number of the param's kind and range; false for anything else.
bool read_number(const Param& p, const std::string& text, long& whole, double& number) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    if (p.kind == Param::Kind::Whole) {
        whole = std::strtol(text.c_str(), &end, 10);
        number = double(whole);
    } else {
        number = std::strtod(text.c_str(), &end);
    }
    return errno == 0 && *end == '\0' && std::isfinite(number) && number >= p.min && number <= p.max;
}

// What the parser left over and could not place that reads as an option: "-x", "--loud",
// but not "-3" (a number) nor anything after "--".
bool looks_like_option(const std::string& s) {
    if (s.size() < 2 || s[0] != '-') return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return *end != '\0';
}

const Command* find_command(const std::vector<Command>& table, const std::string& name) {
    for (const Command& c : table)
        if (name == c.name) return &c;
    return nullptr;
}

// The help of the tool and of each command, from the table: the usage line first, then
// the description, then the options.
class Help : public CLI::Formatter {
public:
    explicit Help(const std::vector<Command>& table) : m_table(table) { column_width(17); }

    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
        std::ostringstream out;
        const Command* c = find_command(m_table, app->get_name());
        if (!c) {
            out << trf("usage: %s", std::string(kTool) + " COMMAND [ARGS]") << "\n"
                << tr("FILE is a .vpm voice file or any file of a work folder (sample_000.bin, sample_NNN.wav).")
                << "\n"
                << tr("Exit status: 0 success, 1 the operation failed, 2 usage error.") << "\n"
                << make_subcommands(app, mode) << "\n"
                << trf("'%s COMMAND --help' describes a command.", kTool) << "\n";
            return out.str();
        }
        out << trf("usage: %s", c->Usage()) << "\n";
        for (const HelpText& paragraph : c->description) out << paragraph.Shown();
        for (const CLI::Option* o : app->get_options())
            if (o != app->get_help_ptr() && o->nonpositional()) out << make_option(o, false);
        return out.str();
    }

    // "  sentences   FILE [--sample N]: the voice file's sentences as the window lists them"
    std::string make_subcommand(const CLI::App* sub) const override {
        const Command* c = find_command(m_table, sub->get_name());
        const std::string args = c ? synopsis(*c) : std::string();
        std::ostringstream out;
        CLI::detail::format_help(out, sub->get_name(), (args.empty() ? "" : args + ": ") + sub->get_description(), 14);
        return out.str();
    }

private:
    const std::vector<Command>& m_table;
};

void print_usage_error(const char* where, const std::string& message, const std::string& usage) {
    std::fprintf(stderr, "%s: %s\n%s\n", where, message.c_str(), trf("usage: %s", usage).c_str());
}

// The first thing wrong with what `sub` was given for `c`, or empty. Checked in this
// order, the same for every command: what the command does not take (an unknown option
// first, as it may have taken a value that then reads as an extra argument), an option
// given twice or without its value, a missing argument or option, a bad number.
std::string first_fault(const Command& c, const CLI::App& sub, const std::vector<std::string>& left) {
    bool separated = false;  // after "--" everything is an argument
    for (const std::string& s : left) {
        if (s == "--") separated = true;
        else if (!separated && looks_like_option(s)) return trf("unknown option '%s'", s);
    }
    for (const std::string& s : left)
        if (s != "--") return trf("unexpected argument '%s'", s);

    for (const Param& p : c.params) {
        const CLI::Option* o = sub.get_option(p.name);
        if (!p.IsOption() || o->count() == 0) continue;
        if (p.kind == Param::Kind::Flag) {
            const std::string& value = o->results().front();
            if (value != "true") return trf("%s takes no value, not '%s'", p.name, value);
            continue;
        }
        if (o->count() > 1) return trf("%s given more than once", p.name);
        // TRANSLATORS: "missing N after --sample": the option's value, then the option.
        if (o->results().empty() || o->results().front().empty()) return trf("missing %s after %s", p.value, p.name);
    }
    for (const Param& p : c.params) {
        if (!p.required || sub.get_option(p.name)->count()) continue;
        // TRANSLATORS: an argument or an option with its value: "missing FILE", "missing --seconds S".
        return trf("missing %s", with_value(p));
    }
    std::vector<int> groups;
    for (const Param& p : c.params)
        if (p.oneOf && std::find(groups.begin(), groups.end(), p.oneOf) == groups.end()) groups.push_back(p.oneOf);
    for (int group : groups) {
        std::vector<std::string> names;
        size_t given = 0;
        for (const Param& p : c.params) {
            if (p.oneOf != group) continue;
            names.push_back(with_value(p));
            given += sub.get_option(p.name)->count() ? 1 : 0;
        }
        if (given == 1) continue;
        // "--sample N or --sentence N", "N..., --unchanged or --all"
        std::string head = names[0];
        for (size_t i = 1; i + 1 < names.size(); ++i) head += ", " + names[i];
        const std::string listed = trf("%s or %s", head, names.back());
        return given == 0 ? trf("missing %s", listed) : trf("give only one of %s", listed);
    }
    for (const Param& p : c.params) {
        if (p.kind != Param::Kind::Whole && p.kind != Param::Kind::Number) continue;
        const CLI::Option* o = sub.get_option(p.name);
        if (!o->count()) continue;
        for (const std::string& text : o->results()) {
            long whole;
            double number;
            if (!read_number(p, text, whole, number)) return number_fault(p, text);
            if (!p.many) break;
        }
    }
    return {};
}

// The tool with each command of `table` as its subcommand. Nothing is required and
// whatever does not fit is kept (allow_extras), so that first_fault says what is
// wrong in the same words for every command.
std::unique_ptr<CLI::App> make_parser(const std::vector<Command>& table) {
    auto tool = std::make_unique<CLI::App>("", kTool);
    tool->formatter(std::make_shared<Help>(table));
    tool->allow_extras();
    tool->require_subcommand(0, 1);
    for (const Command& c : table) {
        CLI::App* sub = tool->add_subcommand(c.name, tr(c.summary));
        // TRANSLATORS: the heading of the list of commands in the tool's help.
        sub->group(tr("commands"));
        sub->allow_extras();
        for (const Param& p : c.params) {
            const std::string help = p.help.Shown();
            if (p.kind == Param::Kind::Flag) {
                sub->add_flag(p.name, help);
            } else if (p.IsOption()) {
                // A missing value and a repeated option are told apart in first_fault.
                sub->add_option(p.name, help)
                    ->type_name(p.value)
                    ->expected(0, 1)
                    ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
            } else if (p.many) {
                sub->add_option(p.name)->expected(-1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
            } else {
                sub->add_option(p.name);
            }
        }
    }
    return tool;
}

// What `command` could not place, in order. The parser hands the arguments after a
// "--" that the command has no room for back to the tool, without the "--".
std::vector<std::string> leftovers(const CLI::App& tool, const CLI::App& command) {
    std::vector<std::string> left = command.remaining();
    const std::vector<std::string> afterSeparator = tool.remaining();
    if (!afterSeparator.empty() && std::find(left.begin(), left.end(), "--") == left.end()) left.push_back("--");
    left.insert(left.end(), afterSeparator.begin(), afterSeparator.end());
    return left;
}

}  // namespace

std::string Command::Usage() const {
    const std::string args = synopsis(*this);
    return std::string(kTool) + " " + name + (args.empty() ? "" : " " + args);
}

const Args::Value* Args::find(const char* name) const {
    bool known = false;
    for (const Param& p : m_command->params) known = known || !std::strcmp(p.name, name);
    if (!known) {
        // A command asking for what its table entry does not list is a slip in this program.
        std::fprintf(stderr, "%s %s: the command table lists no %s\n", kTool, m_command->name, name);
        std::abort();
    }
    const auto it = m_given.find(name);
    return it == m_given.end() ? nullptr : &it->second;
}

bool Args::has(const char* name) const { return find(name) != nullptr; }

const std::string& Args::text(const char* name) const {
    static const std::string none;
    const Value* v = find(name);
    return v ? v->text : none;
}

long Args::whole(const char* name) const {
    const Value* v = find(name);
    return v ? v->whole : 0;
}

double Args::number(const char* name) const {
    const Value* v = find(name);
    return v ? v->number : 0;
}

std::vector<long> Args::wholes(const char* name) const {
    const Value* v = find(name);
    return v ? v->wholes : std::vector<long>();
}

const Command* read_command_line(const std::vector<Command>& table, int argc, char** argv, Args& args,
                                 int& status) {
    status = 2;
    // The command comes first. "tembrix-vpm help" has always worked as --help does.
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        print_usage_error(kTool, tr("missing COMMAND"), tool_usage());
        return nullptr;
    }
    if (words.size() == 1 && words[0] == "help") words[0] = "--help";
    if (words[0] != "--help" && words[0] != "-h" && !find_command(table, words[0])) {
        const bool option = looks_like_option(words[0]);
        print_usage_error(kTool, option ? trf("unknown option '%s'", words[0]) : trf("unknown command '%s'", words[0]),
                          tool_usage());
        return nullptr;
    }

    const std::unique_ptr<CLI::App> tool = make_parser(table);
    std::reverse(words.begin(), words.end());  // as CLI11 takes them
    try {
        tool->parse(words);
    } catch (const CLI::CallForHelp&) {
        const std::vector<CLI::App*> chosen = tool->get_subcommands();
        std::fputs((chosen.empty() ? tool->help() : chosen[0]->help()).c_str(), stdout);
        status = 0;
        return nullptr;
    } catch (const CLI::ParseError& e) {
        print_usage_error(kTool, e.what(), tool_usage());
        return nullptr;
    }
    const std::vector<CLI::App*> chosen = tool->get_subcommands();
    if (chosen.empty()) {
        print_usage_error(kTool, tr("missing COMMAND"), tool_usage());
        return nullptr;
    }
    const CLI::App& given = *chosen[0];
    const Command* command = find_command(table, given.get_name());
    const std::string fault = first_fault(*command, given, leftovers(*tool, given));
    if (!fault.empty()) {
        print_usage_error((std::string(kTool) + " " + command->name).c_str(), fault, command->Usage());
        return nullptr;
    }

    args = Args();
    args.m_command = command;
    for (const Param& p : command->params) {
        const CLI::Option* o = given.get_option(p.name);
        if (!o->count()) continue;
        Args::Value& v = args.m_given[p.name];
        if (p.kind == Param::Kind::Flag) continue;
        v.text = o->results().front();
        if (p.kind == Param::Kind::Whole || p.kind == Param::Kind::Number) read_number(p, v.text, v.whole, v.number);
        if (p.many && p.kind == Param::Kind::Whole)
            for (const std::string& text : o->results()) {
                double ignored;
                v.wholes.push_back(0);
                read_number(p, text, v.wholes.back(), ignored);
            }
    }
    status = 0;
    return command;
}

int usage_error(const Args& args, const wxString& message) {
    const Command& c = args.command();
    print_usage_error((std::string(kTool) + " " + c.name).c_str(), std::string(message.utf8_str()), c.Usage());
    return 2;
}
