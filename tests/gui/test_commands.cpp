// The command registry: one registration gives a command its menu item, its
// context-menu item, its accelerator and its state; the menus are built from it.
#include <stdexcept>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "gui/command_registry.h"
#include "gui/commands/commands.h"
#include "gui_fixtures.h"
#include "wx_test_support.h"

namespace {

Command Noop(int id, const char* name) {
    return Command(id, name, "Label").Runs([](CommandContext&) {});
}

TEST(CommandRegistry, RefusesACommandWithoutIdNameOrActionAndAnIdOrNameTakenTwice) {
    const struct {
        const char* what;
        Command command;
    } cases[] = {
        {"no id", Noop(0, "other")},
        {"no name", Noop(2, "")},
        {"no action", Command(3, "other", "Label")},
        {"the id of another", Noop(1, "other")},
        {"the name of another", Noop(4, "taken")},
    };
    for (const auto& c : cases) {
        CommandRegistry registry;
        registry.Add(Noop(1, "taken"));
        EXPECT_THROW(registry.Add(c.command), std::logic_error) << c.what;
        EXPECT_EQ(registry.All().size(), 1u) << c.what;
    }
    // A command that needs no id of its own gets one that no other has.
    CommandRegistry registry;
    registry.Add(Noop(CommandRegistry::kFirstGivenId + 1, "fixed"));
    const int first = registry.Add(Command("given.first", "First").Runs([](CommandContext&) {}));
    const int second = registry.Add(Command("given.second", "Second").Runs([](CommandContext&) {}));
    EXPECT_EQ(first, CommandRegistry::kFirstGivenId);
    EXPECT_EQ(second, CommandRegistry::kFirstGivenId + 2);
    EXPECT_EQ(registry.Find("given.second")->id, second);
}

class Commands : public FrameTest {
protected:
    // Each menu of the bar as "label" lines, "-" for a separator.
    std::vector<std::vector<wxString>> MenuBarItems(wxMenuBar* bar) const {
        std::vector<std::vector<wxString>> menus;
        for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
            menus.emplace_back();
            for (const wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
                menus.back().push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
        }
        return menus;
    }
};

TEST_F(Commands, TheMenusKeepTheirItemsAndOrder) {
    const std::vector<std::vector<wxString>> expected = {
        {"&Open\tCtrl+O", "Open &recent", "&Close\tCtrl+W", "&Save as...\tCtrl+Shift+S",
         "&Extract again from voice file...", "-", "E&xit\tCtrl+Q"},
        {"&Undo\tCtrl+Z", "-", "&Replace sample...\tCtrl+R", "Re&vert sample", "Chec&k voice...\tCtrl+K",
         "Rec&ord samples...\tCtrl+Shift+R", "S&peak samples...", "-", "&Change language ID"},
        {"&About..."},
    };
    EXPECT_EQ(MenuBarItems(frame->GetMenuBar()), expected);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_OPEN_RECENT)->GetSubMenu(), frame->GetRecentFiles().GetMenus().front());
}

// A command's id is its menu item's, its context-menu item's and its button's: no
// control of the window and no sample button may take it.
TEST_F(Commands, NoCommandSharesItsIdWithAControl) {
    for (const Command* c : frame->Commands().All()) {
        SCOPED_TRACE(c->name);
        EXPECT_FALSE(c->id >= 1 && c->id <= kSampleButtons);
        EXPECT_FALSE(c->id >= wxID_FILE1 && c->id <= wxID_FILE9);
        if (wxWindow* window = frame->FindWindow(c->id)) {
            ASSERT_NE(dynamic_cast<wxButton*>(window), nullptr) << "a control other than a button";
            EXPECT_EQ(window->GetLabel(), wxGetTranslation(c->label));
        }
    }
    // The sentence lists' Play is a command of its own, apart from Speak samples.
    ASSERT_NE(frame->Commands().Find(ID_PLAY_SENTENCE), nullptr);
    EXPECT_EQ(frame->Commands().Find(ID_SPEAK_SAMPLES)->name, "edit.speak-samples");
}

// What adding a command takes: its registration alone puts it in the menu bar (in its
// place, with its accelerator), in the context menus it names, and its state follows
// its test.
TEST_F(Commands, ARegisteredCommandShowsWhereItSaysAndRunsOnlyWhenEnabled) {
    bool allowed = false;
    std::vector<long> ran;
    CommandRegistry registry;
    register_commands(registry);
    const int id = registry.Add(Command("sample.test", "&Test sample")
                     .Accel("Ctrl+T")
                     .InMenu(MenuPlace::Edit, 45)
                     .InContextMenus(kSampleMenu, "Test", 25)
                     .EnabledWhen([&](const CommandContext&) { return allowed; })
                     .Runs([&](CommandContext& c) { ran.push_back(c.target); }));

    std::unique_ptr<wxMenuBar> bar(registry.BuildMenuBar([](const Command&) { return new wxMenu; }));
    const std::vector<wxString> edit = MenuBarItems(bar.get()).at(1);
    const std::vector<wxString> around(edit.begin() + 4, edit.begin() + 7);
    EXPECT_EQ(around, (std::vector<wxString>{"Chec&k voice...\tCtrl+K", "&Test sample\tCtrl+T",
                                             "Rec&ord samples...\tCtrl+Shift+R"}));

    CommandContext context{frame->Context(), *frame, 7};
    for (bool enabled : {false, true}) {
        allowed = enabled;
        registry.UpdateMenuBar(*bar, context);
        EXPECT_EQ(bar->IsEnabled(id), enabled);
        const std::unique_ptr<wxMenu> menu = registry.BuildContextMenu(kSampleMenu, context);
        std::vector<wxString> items;
        for (const wxMenuItem* item : menu->GetMenuItems()) items.push_back(item->GetItemLabel());
        EXPECT_EQ(items, (std::vector<wxString>{"Play", "Replace...", "Test", "Revert to original"}));
        EXPECT_EQ(menu->IsEnabled(id), enabled);
        EXPECT_EQ(registry.Run(id, context), enabled);
    }
    EXPECT_EQ(ran, std::vector<long>{7});
}

// A set that cannot be read, by whichever route it is opened, says why on the status
// line; the voice shown stays.
TEST_F(Commands, ASetThatCannotBeReadSaysWhyAndKeepsTheVoiceShown) {
    const std::string loaded = gui::MakeSampleSet(tmp, gui::GermanVoice(), "Loaded");
    const std::string broken = gui::MakeSampleSet(tmp, gui::GermanVoice(), "Broken");
    // Known to the recent files while it could be read.
    dialogs.files.push_back(broken + "_000.bin");
    Menu(ID_OPEN);
    ASSERT_EQ(ShownSampleBase(frame), broken);
    fixtures::write_file(broken + "_000.bin", fixtures::Bytes(40, 0xFF));

    const struct {
        const char* route;
        std::function<void()> open;
    } routes[] = {
        {"File > Open",
         [&] {
             dialogs.files.push_back(broken + "_012.wav");
             Menu(ID_OPEN);
         }},
        {"Open recent", [&] { Menu(wxID_FILE1); }},
        {"a drop on the window",
         [&] {
             wxArrayString dropped;
             dropped.Add(broken + "_000.bin");
             drop_files(frame->Context(), *frame, dropped, 0);
         }},
        {"the start file", [&] { open_file(frame->Context(), *frame, tmp / "Broken"); }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        ASSERT_TRUE(frame->LoadSampleSet(loaded));
        frame->SetStatusText("", 0);
        r.open();
        const wxString status = frame->GetStatusBar()->GetStatusText(0);
        EXPECT_TRUE(status.StartsWith("Nothing opened: " + broken + "_000.bin: ")) << status;
        EXPECT_EQ(status.Find('\n'), wxNOT_FOUND);
        EXPECT_EQ(ShownSampleBase(frame), loaded);
        EXPECT_EQ(frame->GetDocument().Language(), &Lang("de"));
        EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch");
    }
}

}  // namespace
