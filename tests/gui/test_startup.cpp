// Start-up as the application performs it, and config.ini written by the window.
#include <csignal>
#include <sys/resource.h>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "config/configuration.h"
#include "gui_fixtures.h"
#include "gui/user_sentence_list.h"
#include "support/voice_ops.h"
#include "gui/startup.h"
#include "io/file_names.h"
#include "wx_test_support.h"

namespace {

using voiceops::FileSizeLimit;

// Each test is a fresh user with their own XDG_CONFIG_HOME.
class Startup : public testing::Test {
protected:
    void SetUp() override {
        m_oldXdg = std::getenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", (tmp / "xdg").c_str(), 1);
    }
    void TearDown() override {
        if (frame) DestroyNow(frame);
        setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
    }
    std::string DataDir() const { return tmp / "xdg/Tembrix"; }
    std::string ConfigIni() const { return DataDir() + "/config.ini"; }

    // One run of the program up to its first window; `file` as given on the command line.
    void Start(const std::string& file = "") {
        catalogue = std::make_unique<language_list_t>();
        frame = start_up(*catalogue, dialogs, config, file);
        ASSERT_NE(frame, nullptr);
    }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    // Exit from the menu, as the user ends the program.
    void Exit() {
        frame->ProcessCommand(ID_EXIT);
        ASSERT_TRUE(WaitFor([this] { return wxTopLevelWindows.Find(frame) == nullptr; }));
        frame = nullptr;
        config.reset();
    }
    void AddSentence(const wxString& text) {
        frame->GetSentenceText()->SetValue(text);
        wxCommandEvent click(wxEVT_BUTTON, ID_ADD_SENTENCE);
        frame->ProcessWindowEvent(click);
    }

    fixtures::TempDir tmp;
    ScopedStateHome stateHome;
    FakeDialogs dialogs;
    std::unique_ptr<language_list_t> catalogue;
    std::unique_ptr<wxFileConfig> config;
    Tembrix* frame = nullptr;

private:
    std::string m_oldXdg;
};

TEST_F(Startup, FirstRunCreatesTheDataFolderAndKnowsTheBuiltInLanguages) {
    Start();
    EXPECT_TRUE(std::filesystem::is_directory(DataDir()));
    EXPECT_EQ(catalogue->size(), 40u);
    EXPECT_EQ(frame->GetTitle(), std::string("Tembrix ") + TEMBRIX_VERSION_TEXT + ", an editor for Garmin VPM voice files");
    EXPECT_FALSE(fixtures::exists(ConfigIni()));
    Exit();
    EXPECT_TRUE(fixtures::exists(ConfigIni()));  // the sentence list saves when it goes
}

TEST_F(Startup, ConfigIniLanguagesJoinTheCatalogue) {
    std::filesystem::create_directories(DataDir());
    fixtures::write_text(ConfigIni(),
                         "[Languages/de]\nName=German\n"
                         "[Languages/xx]\nName=Extra\nLangId=99\nHeaderSize=900\nTatoo=5\nSampleCount=2\n");
    Start();
    ASSERT_EQ(catalogue->size(), 41u);
    EXPECT_EQ(catalogue->find("de")->Name, "German");
    EXPECT_EQ(catalogue->find("de")->SampleCount, 110);
    EXPECT_EQ(catalogue->at(40)->key, "xx");
}

TEST_F(Startup, PlainFileWhereTheDataFolderBelongsIsReportedAndStartUpGoesOn) {
    std::filesystem::create_directories(tmp / "xdg");
    fixtures::write_text(DataDir(), "not a folder");
    CaptureErrors log;
    Start();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], wxString::Format("Unable to create directory \"%s\"", DataDir()));
    EXPECT_EQ(catalogue->size(), 40u);
    Exit();  // the save cannot succeed, and says so
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_TRUE(log.errors[1].StartsWith("Unable to save the user sentences: " + ConfigIni())) << log.errors[1];
    EXPECT_EQ(fixtures::read_text(DataDir()), "not a folder");
}

// A config.ini that exists but could not be read is never saved over.
TEST_F(Startup, UnreadableConfigIniIsReportedAndNotSavedOver) {
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice());
    std::filesystem::create_directories(DataDir());
    const std::string original = "[Languages/de]\nUserSentenceCount=1\nUserSentence_001=007\n";
    fixtures::write_text(ConfigIni(), original);
    catalogue = std::make_unique<language_list_t>();
    ::Startup startup = start_configuration(*catalogue);
    startup.config = EmptyConfig();  // what start-up holds when the read failed
    startup.configUnreadable = true;
    CaptureErrors log;
    frame = start_up(std::move(startup), *catalogue, dialogs, config);

    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].StartsWith(wxString::Format("Unable to read \"%s\"", ConfigIni())));
    ASSERT_TRUE(frame->LoadSampleSet(base));
    AddSentence("1");
    Exit();
    EXPECT_EQ(fixtures::read_text(ConfigIni()), original);
}

TEST_F(Startup, UserSentencesAreSavedOnExitAndReadBackAtTheNextStart) {
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice());
    Start();
    ASSERT_TRUE(frame->LoadSampleSet(base));
    AddSentence("1 2 3");
    EXPECT_EQ(frame->GetSentenceText()->GetValue(), "");
    Exit();

    const std::string ini = fixtures::read_text(ConfigIni());
    EXPECT_NE(ini.find("[Languages/de]\nUserSentenceCount=1\nUserSentence_001=001 002 003\n"),
              std::string::npos)
        << ini;

    Start();
    ASSERT_TRUE(frame->LoadSampleSet(base));
    ASSERT_EQ(frame->GetUserSentences()->GetItemCount(), 1);
    EXPECT_EQ(frame->GetUserSentences()->GetItemText(0), "#001: (001) abbieden (002) abfahren (003) acht");
}

// Every change reaches config.ini at once, and a save that fails leaves the
// previous config.ini whole.
TEST_F(Startup, ConfigIniIsSavedOnEveryChangeAndKeptWholeWhenASaveFails) {
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice());
    std::filesystem::create_directories(DataDir());
    fixtures::write_text(ConfigIni(), "[Languages/de]\nName=Deutsch\nUserSentenceCount=1\nUserSentence_001=007\n");
    Start();
    ASSERT_TRUE(frame->LoadSampleSet(base));

    AddSentence("8");
    const std::string saved = fixtures::read_text(ConfigIni());
    EXPECT_NE(saved.find("UserSentence_002=008"), std::string::npos) << saved;

    {
        // Each failed save is said: the one after the change and the one at exit.
        CaptureErrors log;
        FileSizeLimit full(saved.size() / 2);
        AddSentence("9");
        EXPECT_EQ(frame->GetUserSentences()->GetItemCount(), 3);  // kept in memory
        ASSERT_EQ(log.errors.size(), 1u);
        Exit();
        ASSERT_EQ(log.errors.size(), 2u);
        for (const wxString& e : log.errors) {
            EXPECT_TRUE(e.StartsWith("Unable to save the user sentences: " + ConfigIni())) << e;
            EXPECT_NE(e.find("File too large"), wxString::npos) << e;
        }
    }
    EXPECT_EQ(fixtures::read_text(ConfigIni()), saved);
    EXPECT_EQ(voiceops::list_dir(DataDir()), std::set<std::string>{"config.ini"});
}

// `tembrix FILE`: the file opens once the window runs, as File > Open opens it.
TEST_F(Startup, FileOnTheCommandLineOpensTheVoice) {
    const std::string voice = tmp / "German.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());
    Start(voice);
    EXPECT_EQ(frame->GetDocument().Language(), nullptr);  // not before the event loop runs
    ASSERT_TRUE(WaitFor([this] { return frame->GetDocument().Language() != nullptr; }));
    EXPECT_EQ(frame->GetDocument().Language(), catalogue->find("de"));
    EXPECT_EQ(ShownSampleBase(frame), tmp / "German/sample");
    EXPECT_EQ(Status(), "Importing VPM file... Done");
    ASSERT_EQ(frame->GetRecentFiles().GetCount(), 1u);
    EXPECT_EQ(frame->GetRecentFiles().GetHistoryFile(0), voice);
    EXPECT_TRUE(dialogs.asked.empty());
}

// A path that names no voice, or a folder without one, says why; the start-up text does not stay.
TEST_F(Startup, FileOnTheCommandLineThatNamesNoVoiceSaysWhy) {
    std::filesystem::create_directory(tmp / "empty");
    const struct {
        std::string file;
        const char* says;
    } cases[] = {
        {tmp / "empty", "Nothing opened: "},
        {tmp / "--bogus", "Nothing opened: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Start(c.file);
        ASSERT_TRUE(WaitFor([&] { return Status() != "Starting Tembrix!"; })) << Status();
        EXPECT_TRUE(Status().StartsWith(c.says)) << Status();
        EXPECT_NE(Status().Find(wxString(c.file)), wxNOT_FOUND) << Status();
        EXPECT_EQ(frame->GetDocument().Language(), nullptr);
        Exit();
    }
}

// A Latin-1 name, as the command line hands it over, opens as the file system has it.
TEST_F(Startup, FileOnTheCommandLineWhoseNameIsNotUtf8OpensTheVoice) {
    use_file_system_names();  // as the application's start does
    const std::string voice = tmp / "caf\xE9.vpm";
    fixtures::write_file(voice, gui::GermanVoice().build());
    catalogue = std::make_unique<language_list_t>();
    frame = start_up(*catalogue, dialogs, config, file_name_text(voice));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([this] { return frame->GetDocument().Language() != nullptr; })) << Status();
    EXPECT_EQ(file_name_bytes(frame->GetDocument().Set()->SampleBase()), tmp / "caf\xE9/sample");
    EXPECT_TRUE(std::filesystem::exists(tmp / "caf\xE9/sample_001.wav"));
}

// A file that cannot be opened says what Open says about it, and the window stays empty.
TEST_F(Startup, FileOnTheCommandLineThatCannotBeOpenedLeavesTheWindowEmpty) {
    fixtures::write_text(tmp / "broken.vpm", "not a voice");
    for (const std::string name : {"missing.vpm", "broken.vpm"}) {
        SCOPED_TRACE(name);
        const std::string file = tmp / name;
        Start(file);
        const wxString starting = Status();
        ASSERT_TRUE(WaitFor([&] { return Status() != starting; }));
        const wxString said = Status();
        EXPECT_TRUE(said.StartsWith("Importing VPM file... Failed")) << said;
        EXPECT_EQ(frame->GetDocument().Language(), nullptr);
        EXPECT_EQ(frame->GetTitle(), std::string("Tembrix ") + TEMBRIX_VERSION_TEXT + ", an editor for Garmin VPM voice files");
        EXPECT_EQ(frame->GetRecentFiles().GetCount(), 0u);

        frame->SetStatusText("", 0);
        dialogs.files.push_back(file);
        frame->ProcessCommand(ID_OPEN);
        EXPECT_EQ(Status(), said);
        Exit();
    }
}

// A crash can leave zero bytes in config.ini, and an editor may save it as UTF-16:
// read as ISO-8859-1 either ends early. It is reported with the reason and never
// saved over, so nothing after that point is lost.
TEST_F(Startup, ConfigIniThatCannotBeReadWholeIsReportedAndNotSavedOver) {
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice());
    std::filesystem::create_directories(DataDir());
    const std::string text = "[Languages/de]\nUserSentenceCount=2\nUserSentence_001=007\n";
    const std::string damaged = text + std::string(1, '\0') + "UserSentence_002=008\n[Languages/xx]\nName=X\n";
    fixtures::write_text(ConfigIni(), damaged);
    CaptureErrors log;
    Start();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].StartsWith(wxString::Format("Unable to read \"%s\"", ConfigIni()))) << log.errors[0];
    EXPECT_NE(log.errors[0].find("zero byte at offset 56"), wxString::npos) << log.errors[0];
    ASSERT_TRUE(frame->LoadSampleSet(base));
    AddSentence("1");
    Exit();
    EXPECT_EQ(fixtures::read_text(ConfigIni()), damaged);
    EXPECT_EQ(log.errors.size(), 1u);
}

// Two windows at once, each adding a sentence: neither save loses the other's, and
// each window shows both after its next save.
TEST_F(Startup, TwoWindowsKeepEachOthersSentences) {
    const std::string base = gui::MakeSampleSet(tmp, gui::GermanVoice());
    std::filesystem::create_directories(DataDir());
    fixtures::write_text(ConfigIni(), "[Languages/de]\nUserSentenceCount=1\nUserSentence_001=007\n");
    Start();
    Tembrix* first = frame;
    std::unique_ptr<wxFileConfig> firstConfig = std::move(config);
    std::unique_ptr<language_list_t> firstCatalogue = std::move(catalogue);
    Start();
    Tembrix* second = frame;
    std::unique_ptr<wxFileConfig> secondConfig = std::move(config);
    ASSERT_TRUE(first->LoadSampleSet(base));
    ASSERT_TRUE(second->LoadSampleSet(base));

    frame = first;
    AddSentence("1");
    frame = second;
    AddSentence("2");
    EXPECT_EQ(second->GetUserSentences()->GetItemCount(), 3);
    frame = first;
    AddSentence("3");
    EXPECT_EQ(first->GetUserSentences()->GetItemCount(), 4);
    EXPECT_EQ(first->GetUserSentences()->GetItemText(2), "#003: (002) abfahren");

    config = std::move(firstConfig);
    Exit();
    config = std::move(secondConfig);
    frame = second;
    Exit();
    const std::string ini = fixtures::read_text(ConfigIni());
    EXPECT_NE(ini.find("UserSentenceCount=4\nUserSentence_001=007\nUserSentence_002=001\nUserSentence_003=002\n"
                       "UserSentence_004=003\n"),
              std::string::npos)
        << ini;
}

}  // namespace
