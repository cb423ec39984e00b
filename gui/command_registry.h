// The window's commands, each registered once (gui/commands/): its id, name, label,
// accelerator, help text, where it shows, when it is enabled and what it does. The
// menu bar, the context menus, the accelerators and the menus' state are built from
// the registry; adding a command is one registration.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

class EditorContext;
class EditorWindow;
class wxMenu;
class wxMenuBar;

// The menus of the menu bar, in their order.
enum class MenuPlace { None, File, Edit, Help };

// The context menus a command may show in.
enum ContextMenu : unsigned {
    kNoContextMenu = 0,
    kSampleMenu = 1,        // a Play button's and a row's of the sample list
    kUserSentenceMenu = 2,  // a row's of the user sentences
    kVpmSentenceMenu = 4,   // a row's of the VPM sentences
};

// What a command acts on.
struct CommandContext {
    EditorContext& editor;
    EditorWindow& window;
    // Sample commands: the sample (1-based; 0 for none). Sentence commands: the row.
    long target = 0;
    // The context menu the command was chosen from; none for the menu bar, a key or a button.
    ContextMenu from = kNoContextMenu;
};

struct Command {
    using Test = std::function<bool(const CommandContext&)>;
    using Action = std::function<void(CommandContext&)>;
    using Text = std::function<wxString(const CommandContext&)>;

    // A command the code names by its id (gui/ids.h) ...
    Command(int id_, std::string name_, const char* label_) : id(id_), name(std::move(name_)), label(label_) {}
    // ... or one whose id the registry gives (from kFirstGivenId on).
    Command(std::string name_, const char* label_) : Command(kGivenId, std::move(name_), label_) {}
    static constexpr int kGivenId = -1;
    // The parts of a registration, one call each.
    Command& Accel(const char* keys) { accelerator = keys; return *this; }
    Command& HelpText(const char* text) { help = text; return *this; }
    Command& InMenu(MenuPlace place, int at, bool separated = false) {
        menu = place; order = at; separatorBefore = separated; return *this;
    }
    Command& InContextMenus(unsigned menus, const char* shown, int at) {
        contextMenus = menus; contextLabel = shown; contextOrder = at; return *this;
    }
    Command& OpensSubmenu() { submenu = true; return *this; }
    Command& EnabledWhen(Test test) { enabled = std::move(test); return *this; }
    Command& Runs(Action action) { run = std::move(action); return *this; }
    Command& LabelFrom(Text text) { dynamicLabel = std::move(text); return *this; }
    Command& HelpFrom(Text text) { dynamicHelp = std::move(text); return *this; }

    int id = 0;
    std::string name;              // unique, for the code: "file.open"
    const char* label = "";        // English, marked with wxTRANSLATE; translated when shown
    const char* accelerator = "";  // "Ctrl+O"; empty for none
    const char* help = "";         // the status line's help while the item is highlighted
    MenuPlace menu = MenuPlace::None;
    int order = 0;                 // the place in its menu of the bar, ascending
    bool separatorBefore = false;  // in the menu bar
    bool submenu = false;          // the item opens a submenu (filled by the window)
    const char* contextLabel = nullptr;  // the label in context menus; null: `label`
    unsigned contextMenus = kNoContextMenu;
    int contextOrder = 0;          // the place in context menus, ascending
    // Null: always enabled.
    Test enabled;
    Action run;
    // A label that changes with the document (Undo names its step): the whole label,
    // accelerator included, and the help; null: the registered ones.
    Text dynamicLabel;
    Text dynamicHelp;
};

class CommandRegistry {
public:
    // The ids the registry gives, above those of gui/ids.h.
    static constexpr int kFirstGivenId = 1200;

    // Refuses (std::logic_error) a command without an id, name or action, and an id or
    // name that is registered already. Returns the command's id.
    int Add(Command command);
    // The command of `id`; null when none has it.
    const Command* Find(int id) const;
    const Command* Find(const std::string& name) const;
    // Every command, in the order of their ids.
    std::vector<const Command*> All() const;

    // The label the menu bar shows: translated, with its accelerator.
    static wxString MenuLabel(const Command& command);
    static bool IsEnabled(const Command& command, const CommandContext& context);

    // The menu bar: File, Edit and Help with their commands. `submenu` is called for a
    // command whose item opens a submenu, to make it.
    wxMenuBar* BuildMenuBar(const std::function<wxMenu*(const Command&)>& submenu) const;
    // The menu bar's items enabled, and labelled, as `context` makes them.
    void UpdateMenuBar(wxMenuBar& bar, const CommandContext& context) const;
    // The context menu `which` for `context` (its target); empty when no command shows in it.
    std::unique_ptr<wxMenu> BuildContextMenu(ContextMenu which, const CommandContext& context) const;
    // Runs command `id` on `context` when it is enabled for it; false when it is not (or
    // there is no such command).
    bool Run(int id, CommandContext& context) const;

private:
    // The commands `shows` picks, by `order` (or `contextOrder`).
    std::vector<const Command*> Sorted(const std::function<bool(const Command&)>& shows, bool inContext = false) const;

    std::map<int, Command> m_commands;
    std::map<std::string, int> m_names;
};

// Registers every command of the window (gui/commands/).
void register_commands(CommandRegistry& registry);
