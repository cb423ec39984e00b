/*
 * Keeps commands in a map ordered by id, plus a name-to-id map that keeps names unique. Add checks
 * a command before inserting it into both maps. The menu bar and the context menus are built by
 * filtering the commands and stable-sorting them by their order keys. UpdateMenuBar and Run both
 * go through IsEnabled, so a command's `enabled` test decides both whether its item is greyed and
 * whether it runs.
 */
#include "gui/command_registry.h"

#include <algorithm>
#include <stdexcept>
#include <wx/menu.h>
#include <wx/translation.h>

namespace {
struct MenuTitle {
    MenuPlace place;
    const char* title;
};
// The order of this table is the order of the menus on the bar. A command whose place is
// MenuPlace::None matches no entry and never appears on the bar.
const MenuTitle kMenus[] = {
    {MenuPlace::File, wxTRANSLATE("&File")},
    {MenuPlace::Edit, wxTRANSLATE("&Edit")},
    {MenuPlace::Help, wxTRANSLATE("&Help")},
};
}  // namespace

int CommandRegistry::Add(Command command) {
    // A given id starts at kFirstGivenId and steps past every id already taken; with 1200 and 1201
    // registered, the next given id is 1202.
    if (command.id == Command::kGivenId) {
        command.id = kFirstGivenId;
        while (m_commands.count(command.id)) ++command.id;
    }
    // This runs after the id is assigned, so a given id always passes the `id <= 0` test. Only an
    // explicit id of zero or below fails here.
    if (command.id <= 0 || command.name.empty() || !command.run)
        throw std::logic_error("command \"" + command.name + "\" lacks an id, a name or an action");
    if (m_commands.count(command.id))
        throw std::logic_error("command \"" + command.name + "\" takes the id " + std::to_string(command.id) +
                               " of \"" + m_commands.at(command.id).name + "\"");
    // Both maps are written only after every check has passed, so a refused command leaves the
    // registry unchanged.
    if (m_names.count(command.name)) throw std::logic_error("command \"" + command.name + "\" is registered twice");
    m_names[command.name] = command.id;
    // The id is read before `command` is moved into the map.
    const int id = command.id;
    m_commands.emplace(id, std::move(command));
    return id;
}

const Command* CommandRegistry::Find(int id) const {
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : &it->second;
}

const Command* CommandRegistry::Find(const std::string& name) const {
    const auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : Find(it->second);
}

std::vector<const Command*> CommandRegistry::All() const {
    return Sorted([](const Command&) { return true; });
}

std::vector<const Command*> CommandRegistry::Sorted(const std::function<bool(const Command&)>& shows,
                                                    bool inContext) const {
    std::vector<const Command*> found;
    for (const auto& entry : m_commands)
        if (shows(entry.second)) found.push_back(&entry.second);
    const auto key = [inContext](const Command* c) { return inContext ? c->contextOrder : c->order; };
    // The sort is stable and the map iterates by ascending id, so commands with equal order keys
    // stay in id order.
    std::stable_sort(found.begin(), found.end(), [&](const Command* a, const Command* b) { return key(a) < key(b); });
    return found;
}

wxString CommandRegistry::MenuLabel(const Command& command) {
    wxString label = wxGetTranslation(command.label);
    // A tab separates the accelerator, for example "&Open\tCtrl+O"; an empty accelerator adds
    // nothing.
    if (*command.accelerator) label << "\t" << command.accelerator;
    return label;
}

bool CommandRegistry::IsEnabled(const Command& command, const CommandContext& context) {
    return !command.enabled || command.enabled(context);
}

wxMenuBar* CommandRegistry::BuildMenuBar(const std::function<wxMenu*(const Command&)>& submenu) const {
    auto* bar = new wxMenuBar;
    for (const MenuTitle& title : kMenus) {
        auto* menu = new wxMenu;
        for (const Command* c : Sorted([&](const Command& c) { return c.menu == title.place; })) {
            // A separator is skipped when the menu has no items yet, so a menu never starts with
            // one.
            if (c->separatorBefore && menu->GetMenuItemCount() > 0) menu->AppendSeparator();
            // An empty text has no translation: it would look up the catalog's header.
            const wxString help = *c->help ? wxGetTranslation(c->help) : wxString();
            if (c->submenu)
                menu->Append(c->id, MenuLabel(*c), submenu(*c), help);
            else
                menu->Append(c->id, MenuLabel(*c), help, wxITEM_NORMAL);
        }
        bar->Append(menu, wxGetTranslation(title.title));
    }
    return bar;
}

void CommandRegistry::UpdateMenuBar(wxMenuBar& bar, const CommandContext& context) const {
    for (const auto& entry : m_commands) {
        const Command& c = entry.second;
        if (c.menu == MenuPlace::None) continue;
        // Only commands placed on the bar are touched. A dynamic label replaces the whole text,
        // accelerator included.
        bar.Enable(c.id, IsEnabled(c, context));
        if (c.dynamicHelp) bar.SetHelpString(c.id, c.dynamicHelp(context));
        if (c.dynamicLabel) bar.SetLabel(c.id, c.dynamicLabel(context));
    }
}

std::unique_ptr<wxMenu> CommandRegistry::BuildContextMenu(ContextMenu which, const CommandContext& context) const {
    auto menu = std::make_unique<wxMenu>();
    for (const Command* c : Sorted([which](const Command& c) { return (c.contextMenus & which) != 0; }, true)) {
        // Context items get no accelerator text, and they use `contextLabel` when one is set.
        menu->Append(c->id, wxGetTranslation(c->contextLabel ? c->contextLabel : c->label));
        menu->Enable(c->id, IsEnabled(*c, context));
    }
    return menu;
}

bool CommandRegistry::Run(int id, CommandContext& context) const {
    const Command* command = Find(id);
    // A missing or disabled command returns false without calling its action.
    if (!command || !IsEnabled(*command, context)) return false;
    command->run(context);
    return true;
}
