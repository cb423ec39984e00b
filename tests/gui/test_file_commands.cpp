// Save as and Change language ID at event level, through the scripted dialogs.
#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "config/configuration.h"
#include "gui_fixtures.h"
#include "gui/choose_language.h"
#include "support/voice_ops.h"
#include "wx_dialog_expectations.h"
#include "wx_test_support.h"

namespace {

const char kVoiceWildcard[] = "Voice files (*.vpm)|*.vpm";
const char kLangIdMessage[] = "Please choose a language ID for this voice";
const char kUntouched[] = "(status untouched)";
constexpr size_t kLangIdByte = 18;

wxString Status(Tembrix* frame) { return frame->GetStatusBar()->GetStatusText(0); }

int IndexOf(const language_list_t& catalogue, const char* key) {
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue.at(i)->key == key) return int(i);
    ADD_FAILURE() << "no language " << key;
    return -1;
}

class FileCommands : public FrameTest {
protected:
    // Opens `voice` as German.vpm, as the user does, and returns the voice file's path.
    std::string OpenVoice(const fixtures::Voice& voice = gui::GermanVoice()) {
        const std::string path = tmp / "German.vpm";
        fixtures::write_file(path, voice.build());
        dialogs.files.push_back(path);
        Menu(ID_OPEN);
        EXPECT_EQ(frame->GetDocument().Language(), &Lang("de"));
        base = tmp / "German/sample";
        dialogs.asked.clear();
        frame->SetStatusText(kUntouched, 0);
        return path;
    }
    // A command sent past the menu bar, which would drop it for a disabled item.
    void SendMenuEvent(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    std::string base;
};

// ---- Save as ----

TEST_F(FileCommands, SaveAsWritesTheLoadedVoiceToThePathChosen) {
    const std::string source = OpenVoice();
    // Used as the chooser returns it: no extension is added.
    const std::string target = tmp / "copy";
    dialogs.files.push_back(target);
    Menu(ID_SAVE_AS);

    EXPECT_EQ(dialogs.asked, std::vector<wxString>{"save: Save to..."});
    EXPECT_EQ(dialogs.wildcard, kVoiceWildcard);
    EXPECT_EQ(fixtures::read_file(target), fixtures::read_file(source));
    EXPECT_FALSE(fixtures::exists(target + ".vpm"));
    EXPECT_EQ(Status(frame), "Exporting VPM file... Done!");
    // The export changes nothing in the loaded voice.
    EXPECT_EQ(ShownSampleBase(frame), base);
    EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch");
}

TEST_F(FileCommands, SaveAsReplacesAnExistingFileWithoutAQuestion) {
    const fixtures::Voice voice = gui::GermanVoice();
    OpenVoice(voice);
    fixtures::Voice changed = voice;
    changed.samples[2] = fixtures::Bytes(1000, 0x33);
    fixtures::write_file(gui::SampleFile(base, 3), changed.samples[2]);
    const std::string target = tmp / "target.vpm";
    fixtures::write_text(target, std::string(200000, 'x'));  // longer than the voice: truncated

    dialogs.files.push_back(target);
    Menu(ID_SAVE_AS);
    EXPECT_EQ(fixtures::read_file(target), changed.build());
    EXPECT_EQ(Status(frame), "Exporting VPM file... Done!");
}

TEST_F(FileCommands, SaveAsWithoutAVoiceAsksNothing) {
    fixtures::write_file(tmp / "German.vpm", gui::GermanVoice().build());
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "after Close" : "at start");
        if (closed) {
            OpenVoice();
            Menu(ID_CLOSE);
        }
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_SAVE_AS));
        Menu(ID_SAVE_AS);
        SendMenuEvent(ID_SAVE_AS);
        EXPECT_TRUE(dialogs.asked.empty());
    }
}

TEST_F(FileCommands, CancelledSaveAsWritesNothing) {
    OpenVoice();
    const auto before = voiceops::list_dir(tmp.path());
    dialogs.files.push_back("");
    Menu(ID_SAVE_AS);
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(voiceops::list_dir(tmp.path()), before);
    EXPECT_EQ(Status(frame), kUntouched);
}

// A failed export says so and leaves an existing target, and its folder, as they were.
TEST_F(FileCommands, FailedSaveAsLeavesTheTargetUntouched) {
    const struct {
        const char* what;
        std::function<void(const std::string& base)> spoil;
        std::string target;
        const char* why;
    } cases[] = {
        {"sample file missing", [](const std::string& b) { std::filesystem::remove(gui::SampleFile(b, 7)); },
         "old.vpm", "sample_007.wav: cannot open the sample file: No such file or directory"},
        {"header image missing", [](const std::string& b) { std::filesystem::remove(b + "_000.bin"); },
         "old.vpm", "sample_000.bin: cannot open the header image"},
        {"header image shorter than the header",
         [](const std::string& b) { fixtures::write_file(b + "_000.bin", fixtures::Bytes(100, 1)); }, "old.vpm",
         "fewer than the header size"},
        {"target folder missing", [](const std::string&) {}, "no-such-folder/new.vpm",
         "no-such-folder/new.vpm: cannot create a temporary file beside it: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TempDir out;
        const fixtures::Bytes old(300, 0x77);
        fixtures::write_file(out / "old.vpm", old);
        OpenVoice();
        c.spoil(base);
        dialogs.files.push_back(out / c.target);
        CaptureErrors log;
        Menu(ID_SAVE_AS);

        EXPECT_EQ(Status(frame), "Exporting VPM file... Failed");
        // The status line keeps its text; the log says why.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(log.errors[0].StartsWith("Unable to save the voice file: ")) << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.why), wxString::npos) << log.errors[0];
        EXPECT_EQ(fixtures::read_file(out / "old.vpm"), old);
        EXPECT_EQ(voiceops::list_dir(out.path()), std::set<std::string>{"old.vpm"});
        EXPECT_EQ(frame->GetDocument().Language(), &Lang("de"));  // nothing reloaded
        Menu(ID_CLOSE);
    }
}

// ---- Change language ID ----

TEST_F(FileCommands, ChangeLanguageIdRewritesTheLoadedHeaderImageAndReloads) {
    const std::string source = OpenVoice();
    const fixtures::Bytes voiceBefore = fixtures::read_file(source);
    const fixtures::Bytes imageBefore = fixtures::read_file(base + "_000.bin");
    dialogs.indices.push_back(IndexOf(TestCatalogue(), "en_gb"));
    Menu(ID_CHANGE_LANGID);

    // The chooser lists every name in catalogue order, centred, 200 x 150, no parent.
    EXPECT_EQ(dialogs.asked, std::vector<wxString>{wxString("choice: ") + kLangIdMessage});
    EXPECT_EQ(dialogs.choiceCaption, "LangID hack...");
    ASSERT_EQ(dialogs.choices.size(), TestCatalogue().size());
    for (size_t i = 0; i < TestCatalogue().size(); ++i) EXPECT_EQ(dialogs.choices[i], TestCatalogue().at(i)->Name);
    EXPECT_EQ(dialogs.choiceParent, nullptr);
    EXPECT_EQ(dialogs.placement.pos, wxDefaultPosition);
    EXPECT_TRUE(dialogs.placement.centre);
    EXPECT_EQ(dialogs.placement.size, wxSize(200, 150));
    EXPECT_EQ(dialogs.choiceInitial, IndexOf(TestCatalogue(), "de")) << "the voice's own language is selected";

    fixtures::Bytes expected = imageBefore;
    expected[kLangIdByte] = uint8_t(Lang("en_gb").LangId);
    EXPECT_EQ(fixtures::read_file(base + "_000.bin"), expected);
    EXPECT_FALSE(fixtures::exists(base + "_000.bin.tmp"));
    EXPECT_EQ(fixtures::read_file(source), voiceBefore);  // reaches a voice file by Save as only
    EXPECT_EQ(Status(frame), "Language ID set to English (British)");
    // Reloaded: the voice is still Deutsch, and the title names the language its
    // LangId now matches (the last of those with that LangId).
    EXPECT_EQ(frame->GetDocument().Language(), &Lang("de"));
    EXPECT_EQ(frame->GetTitle(), "Tembrix - sample - Deutsch - Lang ID: English (British 2)");

    // The next Save as carries the new byte.
    dialogs.files.push_back(tmp / "changed.vpm");
    Menu(ID_SAVE_AS);
    EXPECT_EQ(fixtures::read_file(tmp / "changed.vpm").at(kLangIdByte), expected[kLangIdByte]);
}

// A chooser that names no language changes nothing and says nothing; a failed
// change says so. The loaded voice is reloaded after each.
TEST_F(FileCommands, ChangeLanguageIdReloadsAfterEveryOutcome) {
    const struct {
        const char* what;
        int index;
        bool blockTemp;
        const char* status;
    } cases[] = {
        {"cancelled", -1, false, kUntouched},
        {"index past the catalogue", int(TestCatalogue().size()), false, kUntouched},
        {"temporary file cannot be made", 0, true, "Changing language ID... Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenVoice();
        const fixtures::Bytes image = fixtures::read_file(base + "_000.bin");
        std::filesystem::remove(gui::SampleFile(base, 2));
        {
            // A work folder that refuses new entries has no room for the temporary file.
            std::unique_ptr<voiceops::Unwritable> locked;
            if (c.blockTemp) {
                locked = std::make_unique<voiceops::Unwritable>(tmp / "German");
                if (!locked->ok()) GTEST_SKIP() << "cannot make a folder refuse writes here";
            }
            dialogs.indices.push_back(c.index);
            CaptureErrors log;
            Menu(ID_CHANGE_LANGID);
            // A failure is said with its reason; a cancelled choice says nothing.
            ASSERT_EQ(log.errors.size(), c.blockTemp ? 1u : 0u);
            if (c.blockTemp) {
                EXPECT_TRUE(log.errors[0].StartsWith("Unable to change the language ID: " + base + "_000.bin"))
                    << log.errors[0];
            }
        }

        EXPECT_EQ(fixtures::read_file(base + "_000.bin"), image);
        EXPECT_EQ(Status(frame), c.status);
        EXPECT_EQ(frame->GetDocument().Language(), &Lang("de"));
        EXPECT_FALSE(frame->GetSampleButton(1)->IsEnabled()) << "not reloaded";
        EXPECT_TRUE(frame->GetSampleButton(2)->IsEnabled());
        std::filesystem::remove_all(tmp / "German");
    }
}

TEST_F(FileCommands, ChangeLanguageIdWithoutAVoiceRewritesTheChosenFile) {
    const std::string voice = tmp / "Other.vpm";
    const fixtures::Bytes before = gui::GermanVoice().build();
    fixtures::write_file(voice, before);
    dialogs.files.push_back(voice);
    dialogs.indices.push_back(IndexOf(TestCatalogue(), "xx_big"));
    Menu(ID_CHANGE_LANGID);

    EXPECT_EQ(dialogs.asked,
              (std::vector<wxString>{"file: Select a Voice file", wxString("choice: ") + kLangIdMessage}));
    EXPECT_EQ(dialogs.wildcard, kVoiceWildcard);
    EXPECT_EQ(dialogs.choiceInitial, IndexOf(TestCatalogue(), "de"));
    fixtures::Bytes expected = before;
    expected[kLangIdByte] = 250;
    EXPECT_EQ(fixtures::read_file(voice), expected);
    EXPECT_EQ(voiceops::list_dir(tmp.path()), std::set<std::string>{"Other.vpm"});  // nothing extracted
    EXPECT_EQ(Status(frame), "Language ID set to Big test language");
    // Nothing is loaded.
    EXPECT_EQ(frame->GetDocument().Language(), nullptr);
    EXPECT_EQ(frame->GetTitle(), std::string("Tembrix ") + TEMBRIX_VERSION_TEXT + ", an editor for Garmin VPM voice files");
}

TEST_F(FileCommands, ChangeLanguageIdWithoutAVoiceCancelledAtEitherDialog) {
    const std::string voice = tmp / "Other.vpm";
    const fixtures::Bytes before = gui::GermanVoice().build();
    fixtures::write_file(voice, before);
    frame->SetStatusText(kUntouched, 0);

    dialogs.files.push_back("");
    Menu(ID_CHANGE_LANGID);
    EXPECT_EQ(dialogs.asked, std::vector<wxString>{"file: Select a Voice file"});  // no chooser

    dialogs.asked.clear();
    dialogs.files.push_back(voice);
    dialogs.indices.push_back(-1);
    Menu(ID_CHANGE_LANGID);
    EXPECT_EQ(dialogs.asked.size(), 2u);

    EXPECT_EQ(fixtures::read_file(voice), before);
    EXPECT_EQ(voiceops::list_dir(tmp.path()), std::set<std::string>{"Other.vpm"});
    EXPECT_EQ(Status(frame), kUntouched);
    EXPECT_EQ(frame->GetTitle(), std::string("Tembrix ") + TEMBRIX_VERSION_TEXT + ", an editor for Garmin VPM voice files");
}

TEST_F(FileCommands, ChangeLanguageIdOnAFileThatIsNoVoiceFails) {
    fixtures::write_file(tmp / "tiny.vpm", fixtures::Bytes(10, 1));
    const struct {
        std::string file;
        const char* why;
    } cases[] = {{tmp / "tiny.vpm", "too short"}, {tmp / "missing.vpm", "No such file or directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        frame->SetStatusText(kUntouched, 0);
        dialogs.files.push_back(c.file);
        dialogs.indices.push_back(0);
        CaptureErrors log;
        Menu(ID_CHANGE_LANGID);
        EXPECT_EQ(Status(frame), "Changing language ID... Failed");
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(log.errors[0].StartsWith("Unable to change the language ID: " + c.file)) << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.why), wxString::npos) << log.errors[0];
    }
    EXPECT_EQ(fixtures::read_file(tmp / "tiny.vpm"), fixtures::Bytes(10, 1));
    EXPECT_EQ(voiceops::list_dir(tmp.path()), std::set<std::string>{"tiny.vpm"});
}

// A language of config.ini with LangId 300: only its low 8 bits fit the byte.
TEST_F(FileCommands, LangId300FromConfigIniWrites44) {
    const std::string dataDir = tmp / "user";
    std::filesystem::create_directory(dataDir);
    fixtures::write_text(dataDir + "/config.ini", "[Languages/zz]\nName=Three hundred\nLangId=300\n");
    language_list_t catalogue;
    load_builtin_languages(catalogue);
    std::unique_ptr<wxFileConfig> userConfig = read_user_config(dataDir, catalogue).value();
    ASSERT_NE(userConfig, nullptr);
    ASSERT_EQ(catalogue.at(catalogue.size() - 1)->LangId, 300);
    DestroyNow(frame);
    frame = NewFrame(catalogue, userConfig.get(), ConfigPath(), dialogs);

    const std::string voice = tmp / "Other.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());
    dialogs.files.push_back(voice);
    dialogs.indices.push_back(int(catalogue.size()) - 1);
    Menu(ID_CHANGE_LANGID);
    EXPECT_EQ(fixtures::read_file(voice).at(kLangIdByte), 44);
    EXPECT_EQ(Status(frame), "Language ID set to Three hundred");
    DestroyNow(frame);
    frame = nullptr;
}

// ---- The chooser itself ----

TEST(ChooseLanguage, ReturnsTheRecordAtTheChosenPositionOrNone) {
    FakeDialogs dialogs;
    const language_list_t& catalogue = TestCatalogue();
    const int last = int(catalogue.size()) - 1;
    const struct { int index; const language_t* expected; } cases[] = {
        {0, catalogue.at(0)}, {last, catalogue.at(size_t(last))}, {-1, nullptr}, {last + 1, nullptr}, {-7, nullptr},
    };
    for (const auto& c : cases) {
        dialogs.indices.push_back(c.index);
        EXPECT_EQ(choose_language(dialogs, catalogue, "message", "caption"), c.expected) << c.index;
        EXPECT_EQ(dialogs.choiceCaption, "caption");
    }
    dialogs.ExpectAllAnswersUsed();
}

// ---- The real dialogs, answered through wxTEST_DIALOG: the toolkit gets the window's words ----

class ExpectChoiceAsked : public wxExpectModalBase<wxSingleChoiceDialog, ExpectChoiceAsked> {
public:
    ExpectChoiceAsked(int index, wxString* caption, wxArrayString* names)
        : m_index(index), m_caption(caption), m_names(names) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override {
        *m_caption = dlg->GetTitle();
        for (wxWindow* child : dlg->GetChildren())
            // dynamic_cast, not wxDynamicCast: the macro casts down before it checks,
            // which UBSan stops on for every child that is not a list box.
            if (auto* list = dynamic_cast<wxListBox*>(child)) *m_names = list->GetStrings();
        dlg->SetSelection(m_index);
        return wxID_OK;
    }
    int m_index;
    wxString* m_caption;
    wxArrayString* m_names;
};

using RealFileCommands = RealDialogs;

TEST_F(RealFileCommands, SaveAsAsksInSaveModeWithoutAnOverwritePrompt) {
    ASSERT_TRUE(frame->LoadSampleSet(gui::MakeSampleSet(tmp, gui::GermanVoice())));
    const std::string target = tmp / "New.vpm";
    FileAsked asked;
    wxTEST_DIALOG(frame->ProcessCommand(ID_SAVE_AS), ExpectFile(target, &asked));
    EXPECT_EQ(asked.message, "Save to...");
    EXPECT_EQ(asked.wildcard, kVoiceWildcard);
    // The chooser starts beside the work folder with a name that is not the original's.
    EXPECT_EQ(asked.folder, tmp.path());
    EXPECT_EQ(asked.name, "German-custom.vpm");
    EXPECT_TRUE(asked.style & wxFD_SAVE);
    EXPECT_FALSE(asked.style & wxFD_OVERWRITE_PROMPT);
    EXPECT_TRUE(fixtures::exists(target));
}

TEST_F(RealFileCommands, ChangeLanguageIdAsksForAVoiceFileThenALanguage) {
    const std::string voice = tmp / "Other.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());
    const int last = int(TestCatalogue().size()) - 1;
    FileAsked asked;
    wxString caption;
    wxArrayString names;
    wxTEST_DIALOG(frame->ProcessCommand(ID_CHANGE_LANGID), ExpectFile(voice, &asked),
                  ExpectChoiceAsked(last, &caption, &names));
    EXPECT_EQ(asked.message, "Select a Voice file");
    EXPECT_EQ(asked.wildcard, kVoiceWildcard);
    EXPECT_FALSE(asked.style & wxFD_SAVE);
    EXPECT_EQ(caption, "LangID hack...");
    ASSERT_EQ(names.size(), TestCatalogue().size());
    EXPECT_EQ(names[0], TestCatalogue().at(0)->Name);
    EXPECT_EQ(names[size_t(last)], "Big test language");
    EXPECT_EQ(fixtures::read_file(voice).at(kLangIdByte), 250);
}

}  // namespace

namespace {

class OpenCommand : public FileCommands {};

// "/voices/.vpm" as the file dialog returns it: no work folder name, so nothing is
// written beside the voice (or above it), and the import says it failed.
TEST_F(OpenCommand, AVoiceNamedOnlyByItsExtensionIsRefused) {
    std::filesystem::create_directories(tmp / "voices");
    for (const char* name : {".vpm", "..vpm"}) {
        const std::string voice = tmp / "voices/" + name;
        fixtures::write_file(voice, gui::GermanVoice().build());
        dialogs.files.push_back(voice);
        Menu(ID_OPEN);
        EXPECT_EQ(Status(frame), "Importing VPM file... Failed (cannot open file for writing)") << name;
        EXPECT_EQ(frame->GetDocument().Language(), nullptr);
    }
    EXPECT_EQ(voiceops::list_dir(tmp / "voices"), (std::set<std::string>{"..vpm", ".vpm"}));
}

// The description file of an unknown voice that cannot be written is said in the
// log; the set is open all the same.
TEST_F(OpenCommand, AnUnwritableDescriptionFileIsReported) {
    fixtures::Voice stranger = gui::GermanVoice();
    stranger.tatoo = 4242;
    const std::string voice = tmp / "Stranger.vpm";
    fixtures::write_file(voice, stranger.build());
    std::filesystem::create_directories(tmp / "Stranger/sample_langdesc.ini");  // in the way
    dialogs.files.push_back(voice);
    CaptureErrors log;
    Menu(ID_OPEN);
    EXPECT_EQ(Status(frame), "Importing VPM file... Done");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].StartsWith("Unable to write the language description: " + tmp / "Stranger/sample_langdesc.ini"))
        << log.errors[0];
    EXPECT_EQ(frame->GetDocument().Language(), nullptr);
}

}  // namespace

namespace {

// Coming back to a voice: opening its voice file again keeps the work of its work
// folder, and only File > Extract again overwrites it, when asked to.
class ReopenVoice : public FileCommands {
protected:
    bool Marked(int n) const {
        return frame->GetDocument().IsSampleChanged(n) &&
               frame->GetSampleButton(n - 1)->GetFont().GetWeight() >= wxFONTWEIGHT_BOLD;
    }
    void Reopen(const std::string& voice) {
        dialogs.files.push_back(voice);
        Menu(ID_OPEN);
    }
    const fixtures::Bytes mine{'m', 'i', 'n', 'e'};
};

TEST_F(ReopenVoice, OpeningTheVoiceAgainKeepsItsChangedWorkFolderAndSaysWhatDiffers) {
    const std::string voice = OpenVoice();
    fixtures::write_file(gui::SampleFile(base, 41), mine);
    fixtures::write_file(gui::SampleFile(base, 7), mine);
    Reopen(voice);
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 41)), mine);
    EXPECT_EQ(Status(frame),
              "Opened the work folder of German.vpm as you left it: samples 007 and 041 differ from the voice file");
    EXPECT_EQ(ShownSampleBase(frame), wxString(base));
    EXPECT_TRUE(Marked(41));
    EXPECT_FALSE(Marked(40));

    // A language change alone is work too: the header image stays as chosen.
    fixtures::write_file(gui::SampleFile(base, 41), gui::GermanVoice().samples[40]);
    fixtures::write_file(gui::SampleFile(base, 7), gui::GermanVoice().samples[6]);
    dialogs.indices.push_back(IndexOf(TestCatalogue(), "en_gb"));
    Menu(ID_CHANGE_LANGID);
    const fixtures::Bytes image = fixtures::read_file(base + "_000.bin");
    Reopen(voice);
    EXPECT_EQ(fixtures::read_file(base + "_000.bin"), image);
    EXPECT_EQ(Status(frame),
              "Opened the work folder of German.vpm as you left it: the header image (language ID) differs from "
              "the voice file");

    // Missing samples are no work: the voice file brings them back.
    fixtures::write_file(base + "_000.bin", gui::GermanVoice().image());
    std::filesystem::remove(gui::SampleFile(base, 12));
    Reopen(voice);
    EXPECT_EQ(Status(frame), "Importing VPM file... Done");
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 12)), gui::GermanVoice().samples[11]);
}

TEST_F(ReopenVoice, ExtractAgainNamesWhatItOverwritesAsksAndIsOneUndoStep) {
    OpenVoice();
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_EXTRACT_AGAIN));
    fixtures::write_file(gui::SampleFile(base, 3), mine);
    fixtures::write_file(gui::SampleFile(base, 41), mine);
    const std::string question =
        "message: Extract again from voice file: Extracting German.vpm again overwrites samples 003 and 041 with "
        "the voice file's own.\n\nUndo takes the samples back. Extract again?";

    dialogs.answers.push_back(wxNO);
    Menu(ID_EXTRACT_AGAIN);
    EXPECT_EQ(dialogs.asked, std::vector<wxString>{question});
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 3)), mine);

    dialogs.answers.push_back(wxYES);
    Menu(ID_EXTRACT_AGAIN);
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 3)), gui::GermanVoice().samples[2]);
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 41)), gui::GermanVoice().samples[40]);
    EXPECT_EQ(Status(frame), "Extracted again from German.vpm");
    EXPECT_FALSE(Marked(3));
    EXPECT_EQ(frame->GetMenuBar()->GetLabel(ID_UNDO), "&Undo Extract again from voice file\tCtrl+Z");

    Menu(ID_UNDO);
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 3)), mine);
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 41)), mine);
    EXPECT_TRUE(Marked(3));
    EXPECT_TRUE(Marked(41));

    // Nothing changed: nothing to ask about.
    std::filesystem::remove(gui::SampleFile(base, 41));
    fixtures::write_file(gui::SampleFile(base, 3), gui::GermanVoice().samples[2]);
    Menu(ID_EXTRACT_AGAIN);
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 41)), gui::GermanVoice().samples[40]);
}

// The language byte is not the voice: after a change its samples keep their marks
// and Revert still takes them back.
TEST_F(ReopenVoice, ALanguageChangeKeepsTheChangedMarksAndRevert) {
    OpenVoice();
    fixtures::write_file(gui::SampleFile(base, 5), mine);
    dialogs.indices.push_back(IndexOf(TestCatalogue(), "en_gb"));
    Menu(ID_CHANGE_LANGID);
    ASSERT_EQ(Status(frame), "Language ID set to English (British)");
    EXPECT_TRUE(Marked(5));
    EXPECT_FALSE(Marked(6));
    EXPECT_TRUE(frame->GetDocument().CanRevert());
    ASSERT_TRUE(frame->GetDocument().RevertSample(5));
    EXPECT_EQ(fixtures::read_file(gui::SampleFile(base, 5)), gui::GermanVoice().samples[4]);
    EXPECT_FALSE(Marked(5));
}

}  // namespace

namespace {

// A voice the catalogue does not know says why in the info bar above the pages, and
// opens as a known language of the same layout when the user picks one.
TEST_F(OpenCommand, AnUnknownVoiceSaysWhyInTheInfoBarAndOpensAsAKnownLanguageOfItsLayout) {
    fixtures::Voice stranger = gui::GermanVoice();
    stranger.tatoo = 4242;
    stranger.langId = 99;
    const std::string voice = tmp / "Stranger.vpm";
    fixtures::write_file(voice, stranger.build());
    dialogs.files.push_back(voice);
    Menu(ID_OPEN);
    EXPECT_EQ(frame->GetDocument().Language(), nullptr);
    EXPECT_TRUE(frame->GetInfoBar()->IsShown());
    const wxString text = frame->GetInfoText();
    for (const wxString& part : {wxString("header size 1356, 110 samples, language ID 99"),
                                 wxString(tmp / "Stranger/sample_langdesc.ini"), ConfigPath()})
        EXPECT_TRUE(text.Contains(part)) << text << "\nlacks " << part;
    ASSERT_TRUE(frame->GetInfoBar()->HasButtonId(ID_OPEN_UNKNOWN_AS));

    dialogs.indices.push_back(0);
    wxCommandEvent press(wxEVT_BUTTON, ID_OPEN_UNKNOWN_AS);  // what the bar's button sends
    press.SetEventObject(frame->GetInfoBar());
    frame->GetInfoBar()->ProcessWindowEvent(press);
    EXPECT_TRUE(dialogs.choices.Index("Deutsch") != wxNOT_FOUND);
    // Only the languages of its layout are offered.
    size_t sameLayout = 0;
    for (const language_t* l : TestCatalogue()) sameLayout += l->HeaderSize == 1356 && l->SampleCount == 110;
    EXPECT_EQ(dialogs.choices.size(), sameLayout);
    ASSERT_NE(frame->GetDocument().Language(), nullptr);
    EXPECT_EQ(frame->GetDocument().Language()->SampleCount, 110);
    EXPECT_TRUE(frame->GetSampleButton(0)->IsEnabled());
    EXPECT_EQ(frame->GetInfoText(), "");

    // A voice of no known layout: the bar says what to do, with no button.
    stranger.samples.resize(7);
    fixtures::write_file(tmp / "Odd.vpm", stranger.build());
    dialogs.files.push_back(tmp / "Odd.vpm");
    Menu(ID_OPEN);
    EXPECT_TRUE(frame->GetInfoText().Contains("7 samples")) << frame->GetInfoText();
    EXPECT_FALSE(frame->GetInfoBar()->HasButtonId(ID_OPEN_UNKNOWN_AS));
}

}  // namespace
