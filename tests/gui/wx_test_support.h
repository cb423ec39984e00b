// Shared helpers for GUI tests: event pumping, scripted dialog fake, frame fixture.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "lang/builtin_table.h"
#include "lang/language.h"
#include "support/fixtures.h"
#include "gui/dialog_service.h"
#include "gui/editor_context.h"
#include "gui/main_frame.h"

// gtest shows a wxString as text.
inline void PrintTo(const wxString& s, std::ostream* os) { *os << '"' << s.utf8_string() << '"'; }

// Process everything queued right now: GTK/X events, wx pending events, idle
// handlers (idle also deletes windows that were Destroy()ed).
inline void PumpEvents() {
    wxYield();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Pump events until pred() holds or the timeout passes. Returns whether pred() held.
// The timeout is how long a failing test waits; a loaded machine may need seconds.
inline bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        PumpEvents();
        wxMilliSleep(2);
    }
}

// Destroy a top-level window and make sure it is really gone before the next test.
inline void DestroyNow(wxTopLevelWindow* w) {
    w->Destroy();
    WaitFor([w] { return wxTopLevelWindows.Find(w) == nullptr; });
}

// Collects wxLogError texts instead of failing the test, while it lives.
class CaptureErrors : public wxLog {
public:
    CaptureErrors() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CaptureErrors() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Error) errors.push_back(msg);
    }

private:
    wxLog* m_previous;
};

// Scripted answers for the DialogService seam. An unexpected dialog fails the
// test and answers "cancel" instead of blocking.
class FakeDialogs : public DialogService {
public:
    std::deque<wxString> files;   // answers for PickOpenFile and PickSaveFile ("" = cancel)
    std::deque<int> indices;      // answers for ChooseIndex (-1 = cancel)
    std::deque<int> answers;      // answers for Message (wxYES, wxNO, wxOK...)
    std::deque<int> menuChoices;  // answers for PopupMenu: an item id, or wxID_NONE
    std::vector<wxString> asked;  // what was asked, in order

    // The last file dialog's wildcard, the folder it started in and the name it
    // proposed, and the last choice dialog's details.
    wxString wildcard;
    wxString folder;
    wxString name;
    wxString choiceCaption;
    wxArrayString choices;
    int choiceInitial = -1;  // the entry the last choice dialog had selected
    ChoicePlacement placement;
    wxWindow* choiceParent = nullptr;
    // The last context menu's items: "Label" or "Label (disabled)".
    std::vector<wxString> menuItems;
    // Runs when a file dialog would open (a test makes it fail as memory running out would).
    std::function<void()> onFileDialog;

    wxString PickOpenFile(wxWindow*, const wxString& title, const wxString& filter,
                          const wxString& startFolder) override {
        asked.push_back("file: " + title);
        return NextFile(title, filter, startFolder, "");
    }
    wxString PickSaveFile(wxWindow*, const wxString& title, const wxString& filter, const wxString& startFolder,
                          const wxString& proposed) override {
        asked.push_back("save: " + title);
        return NextFile(title, filter, startFolder, proposed);
    }
    int ChooseIndex(wxWindow* parent, const wxString& msg, const wxString& caption, const wxArrayString& list,
                    int initial, const ChoicePlacement& where) override {
        asked.push_back("choice: " + msg);
        choiceParent = parent;
        choiceCaption = caption;
        choices = list;
        choiceInitial = initial;
        placement = where;
        if (indices.empty()) { ADD_FAILURE() << "unexpected choice dialog: " << msg; return -1; }
        int i = indices.front(); indices.pop_front(); return i;
    }
    int Message(wxWindow*, const wxString& msg, const wxString& caption, long) override {
        asked.push_back("message: " + caption + ": " + msg);
        if (answers.empty()) { ADD_FAILURE() << "unexpected message box: " << msg; return wxCANCEL; }
        int a = answers.front(); answers.pop_front(); return a;
    }
    int PopupMenu(wxWindow*, wxMenu& menu) override {
        asked.push_back("menu");
        menuItems.clear();
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator())
                menuItems.push_back(item->GetItemLabelText() + (item->IsEnabled() ? "" : " (disabled)"));
        if (menuChoices.empty()) { ADD_FAILURE() << "unexpected context menu"; return wxID_NONE; }
        int id = menuChoices.front(); menuChoices.pop_front(); return id;
    }
    void ExpectAllAnswersUsed() const {
        EXPECT_TRUE(files.empty() && indices.empty() && answers.empty() && menuChoices.empty())
            << "scripted dialog answers left unused";
    }

private:
    wxString NextFile(const wxString& title, const wxString& filter, const wxString& startFolder,
                      const wxString& proposed) {
        if (onFileDialog) onFileDialog();
        wildcard = filter;
        folder = startFolder;
        name = proposed;
        if (files.empty()) { ADD_FAILURE() << "unexpected file dialog: " << title; return {}; }
        wxString f = files.front(); files.pop_front(); return f;
    }
};

// A main window of its own editor context, as start-up makes one.
inline Tembrix* NewFrame(language_list_t& catalogue, wxFileConfig* config, const wxString& configPath,
                         DialogService& dialogs) {
    return new Tembrix(std::make_unique<EditorContext>(catalogue, config, configPath, dialogs));
}

// The sample base path of the set the window shows; empty when none is open.
inline wxString ShownSampleBase(const Tembrix* frame) {
    const VoiceSet* set = frame->GetDocument().Set();
    return set ? set->SampleBase() : wxString();
}

// Catalogue entry of the tests' own language with more samples than there are buttons.
constexpr int kBigSampleCount = 140;
constexpr int16_t kBigHeaderSize = 1000;
constexpr uint32_t kBigTatoo = 123456789;

// The built-in languages plus "xx_big", loaded once for the whole binary.
inline language_list_t& TestCatalogue() {
    static language_list_t* catalogue = [] {
        auto* c = new language_list_t;
        load_builtin_languages(*c);
        language_t* big = c->append("xx_big");
        big->Name = "Big test language";
        big->SampleCount = kBigSampleCount;
        big->HeaderSize = kBigHeaderSize;
        big->Tatoo = int32_t(kBigTatoo);
        big->LangId = 250;
        for (int i = 1; i <= kBigSampleCount; ++i) big->sample_texts.push_back(wxString::Format("big %d", i));
        big->sample_texts.set(6, "rock & roll");  // text, not a mnemonic
        return c;
    }();
    return *catalogue;
}

inline const language_t& Lang(const char* key) {
    const language_t* l = TestCatalogue().find(key);
    if (!l) ADD_FAILURE() << "no language " << key;
    return *l;
}

// A configuration as start-up makes it without config.ini: empty, current path /Languages.
inline std::unique_ptr<wxFileConfig> EmptyConfig() {
    wxMemoryInputStream empty("", 0);
    auto config = std::make_unique<wxFileConfig>(empty, wxConvISO8859_1);
    config->SetPath("/Languages");
    return config;
}

// A state folder of its own (XDG_STATE_HOME, where the recent files are kept) while
// it lives, apart from the test's folder of voice files.
class ScopedStateHome {
public:
    ScopedStateHome() {
        const char* old = std::getenv("XDG_STATE_HOME");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("XDG_STATE_HOME", m_dir.path().c_str(), 1);
    }
    ~ScopedStateHome() {
        if (m_had) setenv("XDG_STATE_HOME", m_old.c_str(), 1);
        else unsetenv("XDG_STATE_HOME");
    }
    ScopedStateHome(const ScopedStateHome&) = delete;
    ScopedStateHome& operator=(const ScopedStateHome&) = delete;

    const std::string& path() const { return m_dir.path(); }

private:
    fixtures::TempDir m_dir;
    bool m_had = false;
    std::string m_old;
};

// A fresh frame per test, wired to a FakeDialogs and a configuration of its own,
// saved to a config.ini in the test's temporary folder. Not shown: event-level
// tests don't need a mapped window.
// A frame wired to the real toolkit dialogs, for the tests that answer them
// through wx/testing.h expectations.
class RealDialogs : public testing::Test {
protected:
    void SetUp() override {
        config = EmptyConfig();
        frame = NewFrame(TestCatalogue(), config.get(), tmp / "config.ini", real);
    }
    void TearDown() override { DestroyNow(frame); }
    fixtures::TempDir tmp;
    ScopedStateHome stateHome;
    WxDialogService real;
    std::unique_ptr<wxFileConfig> config;
    Tembrix* frame = nullptr;
};

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        config = EmptyConfig();
        frame = NewFrame(TestCatalogue(), config.get(), ConfigPath(), dialogs);
    }
    void TearDown() override {
        dialogs.ExpectAllAnswersUsed();
        if (frame) DestroyNow(frame);
    }
    wxString ConfigPath() const { return tmp / "config.ini"; }

    // The events a user's action produces, sent straight to the control.
    void Menu(int id) { frame->ProcessCommand(id); }
    void Click(int id) {
        wxWindow* button = frame->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void Activate(wxListCtrl* list, long row) {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        event.SetEventObject(list);
        event.m_itemIndex = row;
        list->GetEventHandler()->ProcessEvent(event);
    }
    void ChooseFilter(int k) {
        wxChoice* choice = frame->GetFilterChoice();
        choice->SetSelection(k);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(k);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void PressKey(wxWindow* window, int keyCode) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetEventObject(window);
        event.m_keyCode = keyCode;
        window->GetEventHandler()->ProcessEvent(event);
    }

    fixtures::TempDir tmp;
    ScopedStateHome stateHome;  // each test starts with no recent files
    FakeDialogs dialogs;
    std::unique_ptr<wxFileConfig> config;
    Tembrix* frame = nullptr;
};
