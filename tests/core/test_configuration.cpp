// Start-up configuration: the user data folder, config.ini, the default
// configuration, and saving the configuration back.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <chrono>
#include <vector>
#include <string>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "config/config_store.h"
#include "config/configuration.h"
#include "io/ini_edit.h"
#include "io/ini_text.h"
#include "lang/language.h"
#include "sentences/user_sentences.h"
#include "support/fixtures.h"
#include "support/voice_ops.h"

namespace {

namespace fs = std::filesystem;

// Points HOME and XDG_CONFIG_HOME at a fresh folder for one test.
class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        remember("HOME", m_home);
        remember("XDG_CONFIG_HOME", m_xdg);
        setenv("HOME", (m_dir / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir / "xdg").c_str(), 1);
        fs::create_directories(m_dir / "home");
    }
    void TearDown() override {
        restore("HOME", m_home);
        restore("XDG_CONFIG_HOME", m_xdg);
    }

    std::string dataDir() const { return m_dir / "xdg/Tembrix"; }
    std::string configIni() const { return dataDir() + "/config.ini"; }
    void writeConfigIni(const std::string& text) const {
        fs::create_directories(dataDir());
        fixtures::write_text(configIni(), text);
    }
    // Every file below the test folder, to show that nothing was written.
    std::vector<std::string> allFiles() const { return voiceops::list_tree(m_dir.path()); }

    fixtures::TempDir m_dir;

private:
    static void remember(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> m_home, m_xdg;
};

// Collects what would reach the toolkit's error log: the core must report nothing there.
class LogCapture : public wxLog {
public:
    LogCapture() : m_old(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_old); }
    std::string messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { messages += msg.ToStdString() + "\n"; }

private:
    wxLog* m_old;
};

// What a save by the editor's store leaves in its file.
std::string saved_text(ConfigStore& store) {
    const Result r = store.Save();
    EXPECT_TRUE(r) << r.message();
    return fixtures::read_text(store.Path().ToStdString());
}

}  // namespace

TEST_F(ConfigurationTest, FirstRunCreatesTheFolderWithItsParentsAndWritesNothing) {
    setenv("XDG_CONFIG_HOME", (m_dir / "xdg/deeper/still").c_str(), 1);
    language_list_t catalogue;
    Startup s = start_configuration(catalogue);
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.dataDir, m_dir / "xdg/deeper/still/Tembrix");
    EXPECT_EQ(s.configPath, s.dataDir + "/config.ini");
    EXPECT_TRUE(fs::is_directory(s.dataDir.ToStdString()));
    EXPECT_FALSE(s.configUnreadable);
    ASSERT_TRUE(s.config);
    EXPECT_EQ(s.config->GetPath(), "/Languages");
    EXPECT_EQ(catalogue.size(), 40u);
    EXPECT_EQ(catalogue.at(0)->key, "af");
    EXPECT_EQ(catalogue.at(39)->key, "zht");

    // A first-run user sentence lands in [Languages/<key>]; the configuration never
    // writes a file of its own, even when destroyed with unsaved changes.
    const auto before = allFiles();
    ConfigStore store(*s.config, s.configPath);
    s.config->Write("de/UserSentenceCount", 1L);
    EXPECT_EQ(saved_text(store), "[Languages]\n[Languages/de]\nUserSentenceCount=1\n");
    fs::remove(s.configPath.ToStdString());
    s.config.reset();
    EXPECT_EQ(allFiles(), before);
}

TEST_F(ConfigurationTest, TheDefaultConfigurationReadsNoFile) {
    // What wxFileConfig would read by default: ~/.Tembrix (or ~/.<program>) and /etc.
    const std::string junk = "[Languages/zz]\nName=read by mistake\n";
    for (const char* name : {".Tembrix", ".tembrix", ".tembrix_core_tests", ".config/Tembrix.conf"}) {
        fs::create_directories(fs::path(m_dir / ("home/" + std::string(name))).parent_path());
        fixtures::write_text(m_dir / ("home/" + std::string(name)), junk);
    }
    const auto before = allFiles();
    {
        auto config = make_default_config();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->GetPath(), "/Languages");
        EXPECT_FALSE(config->HasGroup("/Languages/zz"));
        EXPECT_EQ(config->GetNumberOfGroups(), 0u);
        config->Write("xx/Name", wxString("changed"));
    }
    for (const char* name : {".Tembrix", ".tembrix", ".tembrix_core_tests"})
        EXPECT_EQ(fixtures::read_text(m_dir / ("home/" + std::string(name))), junk);
    EXPECT_EQ(allFiles(), before);
}

TEST_F(ConfigurationTest, AnExistingFolderWithoutConfigIniGivesTheBuiltInCatalogue) {
    fs::create_directories(dataDir());
    const auto before = allFiles();
    language_list_t catalogue;
    Startup s = start_configuration(catalogue);
    EXPECT_EQ(s.error, "");
    ASSERT_TRUE(s.config);
    EXPECT_EQ(s.config->GetPath(), "/Languages");
    EXPECT_EQ(catalogue.size(), 40u);
    EXPECT_EQ(allFiles(), before);
}

TEST_F(ConfigurationTest, ConfigIniChangesAndAddsLanguagesAndKeepsTextAsWritten) {
    writeConfigIni(
        "[Languages/de]\nName=German $HOME %PATH% ${X}\n"
        "[Languages/xx]\nName=N\xE4here\nLangId=77\n[Languages/de/deeper]\nName=not a language\n");
    const std::string before = fixtures::read_text(configIni());
    language_list_t catalogue;
    Startup s = start_configuration(catalogue);
    ASSERT_TRUE(s.config);
    EXPECT_EQ(s.config->GetPath(), "/Languages");
    ASSERT_EQ(catalogue.size(), 41u);
    const language_t* de = catalogue.find("de");
    EXPECT_EQ(de->Name, "German $HOME %PATH% ${X}");  // no environment expansion
    EXPECT_EQ(de->LangId, 1);
    EXPECT_EQ(de->SampleCount, 110);
    EXPECT_EQ(de->SampleText(0), "abbieden");
    EXPECT_EQ(catalogue.at(40)->key, "xx");
    EXPECT_EQ(catalogue.at(40)->Name, wxString::FromUTF8("N\xC3\xA4here"));

    // The configuration holds the user sentences (none here), not the rest of the
    // file; reading wrote nothing, and destroying it writes nothing either.
    EXPECT_FALSE(s.config->HasEntry("/Languages/de/Name"));
    s.config->Write("/Languages/de/Name", wxString("changed"));
    s.config.reset();
    EXPECT_EQ(fixtures::read_text(configIni()), before);
}

TEST_F(ConfigurationTest, ConfigIniWithoutLanguagesLeavesTheCatalogueButSetsThePath) {
    writeConfigIni("; nothing here\n[Other]\nkey=value\n");
    language_list_t catalogue;
    Startup s = start_configuration(catalogue);
    ASSERT_TRUE(s.config);
    EXPECT_EQ(s.config->GetPath(), "/Languages");
    EXPECT_EQ(catalogue.size(), 40u);
}

TEST_F(ConfigurationTest, APlainFileWhereTheFolderShouldBeIsReportedAndStartUpGoesOn) {
    fs::create_directories(m_dir / "xdg");
    fixtures::write_text(dataDir(), "not a folder");
    language_list_t catalogue;
    LogCapture log;
    Startup s = start_configuration(catalogue);
    EXPECT_EQ(log.messages, "");
    EXPECT_EQ(s.error, wxString::Format("Unable to create directory \"%s\"", dataDir()));
    ASSERT_TRUE(s.config);
    EXPECT_EQ(s.config->GetPath(), "/Languages");
    EXPECT_EQ(catalogue.size(), 40u);
    EXPECT_EQ(fixtures::read_text(dataDir()), "not a folder");
    EXPECT_FALSE(ensure_user_data_dir(dataDir()));
    EXPECT_FALSE(ensure_user_data_dir(dataDir() + "/below"));
}

// Run where permission bits bind (as root too): the open itself is refused.
TEST_F(ConfigurationTest, AConfigIniThatCannotBeOpenedIsFlaggedSoItIsNotSavedOver) {
    writeConfigIni("[Languages/xx]\nName=X\n");
    fs::permissions(configIni(), fs::perms::none);
    const int outcome = voiceops::run_without_permission_overrides([] {
        language_list_t catalogue;
        Startup s = start_configuration(catalogue);
        if (!s.configUnreadable) return 1;
        if (!s.config) return 2;
        if (catalogue.size() != 40u) return 3;  // the built-in languages alone, not "xx"
        return s.configError.error().sysError() == EACCES ? 0 : 4;
    });
    fs::permissions(configIni(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(outcome, 0) << "1: not flagged, 2: no configuration, 3: languages read, 4: not EACCES";
    EXPECT_EQ(fixtures::read_text(configIni()), "[Languages/xx]\nName=X\n");
}

TEST_F(ConfigurationTest, SaveWritesBackByteForByteIncludingHighIso88591Bytes) {
    std::string text = "; user comment\n[Languages/de]\nName=Deutsch\nSample_003=\"  spaced  \"\nHigh=";
    for (int c = 0xA0; c <= 0xFF; ++c) text += char(c);
    text += "\nControl=\x80\x9F\n[Languages/xx]\nUserSentenceCount=2\nUserSentence_001=1 2 3\n"
            "Dollar=$HOME and %PATH%\n";
    writeConfigIni(text);
    language_list_t catalogue;
    auto config = read_user_config(dataDir(), catalogue).value();
    ASSERT_TRUE(config);
    ConfigStore store(*config, configIni());
    EXPECT_EQ(saved_text(store), text);

    // A new entry with a high character is one byte in the file.
    config->Write("/Languages/xx/UserSentence_002", wxString::FromUTF8("z\xC3\xB6"));
    const std::string saved = saved_text(store);
    EXPECT_NE(saved.find("UserSentence_002=z\xF6\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.rfind(text.substr(0, text.find("Dollar")), 0), 0u);  // the rest unchanged
}

TEST_F(ConfigurationTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old = "[Languages/de]\nName=old\n";
    writeConfigIni(old);
    language_list_t catalogue;
    auto config = read_user_config(dataDir(), catalogue).value();
    ASSERT_TRUE(config);

    // A character ISO-8859-1 cannot hold: wxFileConfig would drop its line silently.
    config->Write("/Languages/de/Euro", wxString::FromUTF8("\xE2\x82\xAC"));
    EXPECT_FALSE(save_config(*config, configIni()));
    EXPECT_EQ(fixtures::read_text(configIni()), old);
    config->DeleteEntry("/Languages/de/Euro");

    // The disk refuses the write part way.
    config->Write("/Languages/de/Long", wxString('x', 4096));
    {
        voiceops::FileSizeLimit full(1024);
        ASSERT_TRUE(full.ok());
        EXPECT_EQ(save_config(*config, configIni()).error().sysError(), EFBIG);
    }
    EXPECT_EQ(fixtures::read_text(configIni()), old);

    // Into a folder that does not exist.
    LogCapture log;
    EXPECT_FALSE(save_config(*config, dataDir() + "/missing/config.ini"));
    EXPECT_EQ(log.messages, "");
    EXPECT_EQ(voiceops::list_dir(dataDir()), std::set<std::string>{"config.ini"});
}

TEST_F(ConfigurationTest, SaveReplacesTheFileALinkPointsToKeepingItsPermissions) {
    fs::create_directories(dataDir());
    const std::string real = m_dir / "dotfiles-config.ini";
    fixtures::write_text(real, "[a]\nx=1\n");
    fs::permissions(real, fs::perms(0600));
    fs::create_symlink(real, configIni());
    language_list_t catalogue;
    auto config = read_user_config(dataDir(), catalogue).value();
    ASSERT_TRUE(config);
    ConfigStore store(*config, configIni());
    config->Write("/a/y", 2L);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_symlink(configIni()));
    EXPECT_EQ(fixtures::read_text(real), "[a]\nx=1\ny=2\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms(0600));
}

// A zero byte (the tail a crash may leave) or UTF-16 text would end the reading early,
// and the next save would write the cut-down file back: such a file counts as
// unreadable, and says why.
TEST_F(ConfigurationTest, AConfigIniThatCannotBeReadWholeIsFlaggedWithTheReason) {
    const std::string good = "[Languages/xx]\nName=Extra\nLangId=99\n[Languages/de]\nUserSentenceCount=1\n"
                             "UserSentence_001=007\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : good) utf16 += std::string{c, '\0'};
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"zero byte inside", good.substr(0, 20) + std::string(1, '\0') + good.substr(20), "zero byte at offset 20"},
        {"zero bytes at the end", good + std::string(512, '\0'), "zero byte"},
        {"UTF-16", utf16, "UTF-16"},
        {"UTF-16 without a mark", utf16.substr(2), "zero byte at offset 1"},
    };
    for (const Case& c : cases) {
        fs::create_directories(dataDir());
        fixtures::write_text(configIni(), c.bytes);
        language_list_t catalogue;
        Startup s = start_configuration(catalogue);
        EXPECT_TRUE(s.configUnreadable) << c.name;
        EXPECT_EQ(s.configError.error().kind(), Failure::CannotRead) << c.name;
        EXPECT_NE(s.configError.message().find(c.why), wxString::npos) << c.name << ": " << s.configError.message();
        EXPECT_EQ(s.configError.message().find('\n'), wxString::npos);
        EXPECT_EQ(catalogue.size(), 40u) << c.name;  // the built-in languages only
        EXPECT_EQ(fixtures::read_text(configIni()), c.bytes) << c.name;
    }
    // Past the size limit (sparse: a few bytes on disk): refused before any of it is read.
    fixtures::write_text(configIni(), good);
    fs::resize_file(configIni(), kMaxConfigBytes + 1);
    language_list_t catalogue;
    Startup s = start_configuration(catalogue);
    EXPECT_TRUE(s.configUnreadable);
    EXPECT_NE(s.configError.message().find("larger than 64 MB"), wxString::npos) << s.configError.message();
    EXPECT_EQ(catalogue.size(), 40u);
    EXPECT_EQ(fs::file_size(configIni()), kMaxConfigBytes + 1);
}

namespace {

// One running editor: config.ini as it read it at its start, and its store.
struct Editor {
    std::unique_ptr<wxFileConfig> config;
    std::unique_ptr<ConfigStore> store;
    explicit Editor(const std::string& dataDir) {
        language_list_t catalogue;
        config = read_user_config(dataDir, catalogue).value();
        if (!config) config = make_default_config();
        store = std::make_unique<ConfigStore>(*config, dataDir + "/config.ini");
    }
    wxString Read(const wxString& key) const { return config->Read(key, wxString("<missing>")); }
};

}  // namespace

// Two editors at once: each save keeps what the other saved since, whether they
// change different languages, the same language, or other entries.
TEST_F(ConfigurationTest, TwoEditorsKeepEachOthersSavedChanges) {
    writeConfigIni("; mine\n[Languages/de]\nName=Deutsch\nUserSentenceCount=2\nUserSentence_001=001\n"
                   "UserSentence_002=002\n");
    Editor a(dataDir()), b(dataDir());

    a.config->Write("/Languages/de/UserSentenceCount", 3L);
    a.config->Write("/Languages/de/UserSentence_003", wxString("003"));
    ASSERT_TRUE(a.store->Save());
    // b has not seen a's sentence: it adds its own to the same language, one to
    // another language, and deletes the first sentence.
    b.config->Write("/Languages/de/UserSentence_001", wxString("002"));
    b.config->Write("/Languages/de/UserSentence_002", wxString("099"));
    b.config->Write("/Languages/en_gb/UserSentenceCount", 1L);
    b.config->Write("/Languages/en_gb/UserSentence_001", wxString("005"));
    b.config->Write("/Languages/de/Name", wxString("German"));
    const Result r = b.store->Save();
    ASSERT_TRUE(r) << r.message();

    const std::string saved = fixtures::read_text(configIni());
    EXPECT_EQ(saved,
              "; mine\n[Languages/de]\nName=German\nUserSentenceCount=3\nUserSentence_001=002\n"
              "UserSentence_002=003\nUserSentence_003=099\n[Languages/en_gb]\nUserSentenceCount=1\n"
              "UserSentence_001=005\n");
    // b now shows a's sentence too; a's next save keeps b's changes.
    EXPECT_EQ(b.Read("/Languages/de/UserSentence_002"), "003");
    a.config->Write("/Languages/fr/UserSentenceCount", 1L);
    a.config->Write("/Languages/fr/UserSentence_001", wxString("001"));
    ASSERT_TRUE(a.store->Save());
    const std::string again = fixtures::read_text(configIni());
    EXPECT_NE(again.find("[Languages/en_gb]\nUserSentenceCount=1\nUserSentence_001=005\n"), std::string::npos) << again;
    EXPECT_NE(again.find("UserSentence_003=099\n"), std::string::npos) << again;
    EXPECT_NE(again.find("[Languages/fr]\nUserSentenceCount=1\nUserSentence_001=001\n"), std::string::npos) << again;
    EXPECT_NE(again.find("[Languages/de]\nName=German\n"), std::string::npos) << again;
}

namespace {

// Whether process `pid` waits for the lock on `folder`: it holds the folder open and
// sleeps between two tries (a save that does not wait never sleeps there).
bool waits_for_lock(pid_t pid, const std::string& folder) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream syscall(proc + "/syscall");
    long number = -1;
    if (!(syscall >> number) || (number != SYS_clock_nanosleep && number != SYS_nanosleep)) return false;
    std::error_code ec;
    const fs::path wanted = fs::canonical(folder, ec);
    for (const auto& fd : fs::directory_iterator(proc + "/fd", ec))
        if (fs::read_symlink(fd.path(), ec) == wanted) return true;
    return false;
}

}  // namespace

// Another editor's save holds the folder's lock while it writes: a save meanwhile, in
// another process, waits for it and merges what it wrote, rather than reading the
// file before and writing over it after.
TEST_F(ConfigurationTest, ASaveWaitsForAnotherEditorsSaveUnderwayAndKeepsWhatItWrote) {
    const std::string before = "[Languages/de]\nUserSentenceCount=1\nUserSentence_001=001\n";
    writeConfigIni(before);
    Editor mine(dataDir());
    mine.config->Write("/Languages/de/UserSentenceCount", 2L);
    mine.config->Write("/Languages/de/UserSentence_002", wxString("002"));

    const int folder = ::open(dataDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(folder);  // the other editor's, not this one's: it would show as this save's
        ::_exit(mine.store->Save() ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    // Until the save waits at the lock, or went past it: it wrote the file, or it ended.
    int status = 0;
    bool ended = false;
    while (!waits_for_lock(pid, dataDir()) && fixtures::read_text(configIni()) == before &&
           !(ended = ::waitpid(pid, &status, WNOHANG) == pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The other editor writes its sentence, then lets go.
    fixtures::write_text(configIni(), before + "[Languages/en_gb]\nUserSentenceCount=1\nUserSentence_001=005\n");
    ::flock(folder, LOCK_UN);
    ::close(folder);
    if (!ended) {
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(fixtures::read_text(configIni()),
              "[Languages/de]\nUserSentenceCount=2\nUserSentence_001=001\nUserSentence_002=002\n"
              "[Languages/en_gb]\nUserSentenceCount=1\nUserSentence_001=005\n");
}

// A save with nothing changed leaves the file as it is; a config.ini removed
// meanwhile comes back whole. One that has become unreadable stays as it is.
TEST_F(ConfigurationTest, AStoreWritesItsOwnPictureUnlessTheFileBecameUnreadable) {
    const std::string text = "; comment\n[Languages/de]\nUserSentenceCount=1\nUserSentence_001=007\n";
    writeConfigIni(text);
    Editor e(dataDir());
    struct stat before {}, after {};
    ASSERT_EQ(::stat(configIni().c_str(), &before), 0);
    ASSERT_TRUE(e.store->Save());
    EXPECT_EQ(fixtures::read_text(configIni()), text);
    // With nothing changed, the file is not even written again.
    ASSERT_EQ(::stat(configIni().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    fs::remove(configIni());
    ASSERT_TRUE(e.store->Save());
    EXPECT_EQ(fixtures::read_text(configIni()), text);

    const std::string damaged = text + std::string(64, '\0');
    fixtures::write_text(configIni(), damaged);
    e.config->Write("/Languages/de/UserSentenceCount", 2L);
    const Result r = e.store->Save();
    EXPECT_EQ(r.error().kind(), Failure::CannotRead);
    EXPECT_NE(r.message().find("left as it is"), wxString::npos) << r.message();
    EXPECT_EQ(fixtures::read_text(configIni()), damaged);
}

// config.ini removed while two editors run: the one that writes it anew knows only
// its own picture. What the file then lacks of the other's sentences was never
// deleted, and the other's next save brings it back.
TEST_F(ConfigurationTest, AFileWrittenAnewIsNotReadAsTheOtherEditorsDeletions) {
    writeConfigIni("[Languages/de]\nUserSentenceCount=2\nUserSentence_001=001\nUserSentence_002=002\n");
    Editor a(dataDir()), b(dataDir());
    a.config->Write("/Languages/de/UserSentenceCount", 1L);  // a deletes 001
    a.config->Write("/Languages/de/UserSentence_001", wxString("002"));
    ASSERT_TRUE(a.store->Save());
    b.config->Write("/Languages/de/UserSentenceCount", 3L);  // b adds 099
    b.config->Write("/Languages/de/UserSentence_003", wxString("099"));
    ASSERT_TRUE(b.store->Save());
    ASSERT_EQ(b.Read("/Languages/de/UserSentence_002"), "099");

    fs::remove(configIni());
    a.config->Write("/Languages/de/UserSentenceCount", 2L);  // a adds 077: the file comes back without 099
    a.config->Write("/Languages/de/UserSentence_002", wxString("077"));
    ASSERT_TRUE(a.store->Save());
    b.config->Write("/Languages/de/UserSentenceCount", 3L);  // b adds 055
    b.config->Write("/Languages/de/UserSentence_003", wxString("055"));
    ASSERT_TRUE(b.store->Save());

    const std::string expected = "[Languages/de]\nUserSentenceCount=4\nUserSentence_001=002\nUserSentence_002=077\n"
                                 "UserSentence_003=099\nUserSentence_004=055\n";
    EXPECT_EQ(fixtures::read_text(configIni()), expected);
    EXPECT_EQ(b.Read("/Languages/de/UserSentence_003"), "099");
    // From now on a deletion is a deletion again.
    b.config->Write("/Languages/de/UserSentenceCount", 3L);
    b.config->Write("/Languages/de/UserSentence_003", wxString("055"));
    ASSERT_TRUE(b.store->Save());
    a.config->Write("/Languages/de/UserSentenceCount", 3L);
    a.config->Write("/Languages/de/UserSentence_003", wxString("011"));
    ASSERT_TRUE(a.store->Save());
    EXPECT_EQ(fixtures::read_text(configIni()),
              "[Languages/de]\nUserSentenceCount=4\nUserSentence_001=002\nUserSentence_002=077\n"
              "UserSentence_003=055\nUserSentence_004=011\n");
}

// The window keeps only the user sentences of config.ini: what the list reads from
// them (each entry, and the numbered entries a deletion visits) is what it would
// read from the whole file through wxFileConfig.
TEST(UserSentenceConfig, ReadsWhatTheWholeFileGives) {
    const std::vector<std::string> groups = {"Languages/de", "Languages/DE", "Languages/xx", "Languages/a/b",
                                             "Languages/./x", "Other", "Languages/q\\]", "Languages/\xC4x",
                                             "Languages/\xE4x", "Languages"};
    const std::vector<std::string> keys = {
        "UserSentenceCount", "usersentencecount", "UserSentence_001", "USERSENTENCE_002", "UserSentence_003",
        "!UserSentence_001", "UserSentence_01", "UserSentence\\_004", "UserSentence_001/x", "Name", "UserSentence",
        "UserSentence_0001"};
    const std::vector<std::string> values = {"1", "2", " 3 ", "001 002", "\"q\"", "a\\tb", "", "\xE9", "-1"};
    const std::vector<wxString> probes = {"UserSentenceCount", "UserSentence_001", "UserSentence_002",
                                          "UserSentence_003", "UserSentence_004", "UserSentence_01",
                                          "UserSentence_0001", "UserSentence"};
    std::mt19937 rng(7031);
    auto pick = [&rng](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
    for (int round = 0; round < 150; ++round) {
        std::string text;
        const int lines = 1 + int(rng() % 30);
        for (int i = 0; i < lines; ++i)
            text += rng() % 4 == 0 ? "[" + pick(groups) + "]\n" : pick(keys) + "=" + pick(values) + "\n";
        SCOPED_TRACE("round " + std::to_string(round) + ": " + text);
        const std::unique_ptr<wxFileConfig> whole = config_from_bytes(text);
        const IniText ini(text.data(), text.size());
        const std::unique_ptr<wxFileConfig> mine = user_sentence_config(ini);
        EXPECT_EQ(mine->GetPath(), "/Languages");
        whole->SetPath("/Languages");
        for (const wxString& g : subgroup_names(*whole)) {
            for (const wxString& probe : probes) {
                wxString a = "<none>", b = "<none>";
                whole->Read(g + "/" + probe, &a);
                mine->Read(g + "/" + probe, &b);
                EXPECT_EQ(b, a) << g << "/" << probe;
            }
            auto numbered = [&g](wxFileConfig& config) {
                std::set<wxString> out;
                config.SetPath("/Languages/" + g);
                wxString entry;
                long c = 0;
                long n = 0;
                for (bool more = config.GetFirstEntry(entry, c); more; more = config.GetNextEntry(entry, c))
                    if (user_sentence_number(entry, n)) out.insert(entry);
                config.SetPath("/Languages");
                return out;
            };
            EXPECT_EQ(numbered(*mine), numbered(*whole)) << g;
        }
        if (testing::Test::HasFailure()) break;
    }
}

// A save edits config.ini's text line by line as wxFileConfig edits it: the same
// lines kept, rewritten, placed, removed and left out (empty ones), and the same
// values read back. Texts that hold what only wxFileConfig settles ("!" entries, a
// nameless entry, the root as a group) are left to it.
TEST(IniEdit, ChangesAndWritesTheTextAsWxFileConfigDoes) {
    const std::vector<std::string> lines = {
        "[g]", "[G]", "[h]", "[g/s]", "[a/b]", "[g\\ x]", "[h", "[g/./t]", "[g/../h]", "[\xC4x]", "a=1", "A = 2",
        "b=\"q\"", " c = x\\ty", "b=3", "; c", "# d", "", "  ", "bad", "k\\ y=4", "e=", "UserSentenceCount=2",
        "UserSentence_001=1 2", "x=a\\\\b", "\xE4x=\xE9", "!a=1", "=v", "[..]"};
    const std::vector<wxString> keys = {"/g/a", "/g/A", "/g/b", "/g/c", "/g/new", "/h/a", "/h/z", "/g/s/a",
                                        "/a/b/q", "/a/r", "/n/m/o", "/root", "/g/k y", "/G/e", L"/\xC4x/\xC4x",
                                        "/h/UserSentence_002"};
    const std::vector<wxString> values = {"1", "2", "", " lead", "\"q", "a\tb", "x\\y", "q\"r", L"\xE9"};
    const auto saved = [](wxFileConfig& config) {
        wxMemoryOutputStream out;
        config.Save(out, wxConvISO8859_1);
        std::string bytes(size_t(out.GetSize()), '\0');
        if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
        return bytes;
    };
    const auto read = [](wxFileConfig& config) {
        std::map<wxString, wxString> entries;
        config.SetPath("/");
        for (const wxString& g : subgroup_names(config)) {
            config.SetPath("/" + g);
            wxString name;
            long cookie = 0;
            for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie))
                entries[g + "/" + name] = config.Read(name, wxString());
            config.SetPath("/");
        }
        return entries;
    };
    std::mt19937 rng(2211);
    int plain = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int i = int(rng() % 10); i > 0; --i) text += lines[rng() % lines.size()] + (rng() % 5 ? "\n" : "\r\n");
        if (rng() % 3 == 0 && !text.empty()) text.pop_back();
        const std::unique_ptr<wxFileConfig> config = config_from_bytes(text);
        IniEdit edit(text);
        if (!edit.Plain()) continue;
        ++plain;
        std::string steps;
        for (int i = int(rng() % 6); i > 0; --i) {
            const wxString& key = keys[rng() % keys.size()];
            if (rng() % 3 == 0) {
                config->DeleteEntry(key, false);
                edit.DeleteEntry(key);
                steps += "delete " + key.utf8_string() + "\n";
            } else {
                const wxString& value = values[rng() % values.size()];
                config->Write(key, value);
                edit.Write(key, value);
                steps += "write " + key.utf8_string() + "=" + value.utf8_string() + "\n";
            }
            EXPECT_EQ(edit.HasEntry(key), config->HasEntry(key)) << key;
        }
        SCOPED_TRACE("text:\n" + text + "\nsteps:\n" + steps);
        std::map<wxString, wxString> edited;
        edit.ForEachSubgroupEntry("/", "", [&](const wxString& g, const wxString& name, const wxString& value) {
            edited[g + "/" + name] = value;
        });
        EXPECT_EQ(edited, read(*config));
        EXPECT_EQ(edit.Text(), saved(*config));
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_GT(plain, 1000);  // most texts take the line-by-line path
}

// A sentence ISO-8859-1 cannot hold is refused by the save, which writes nothing.
TEST_F(ConfigurationTest, AStoreRefusesASentenceBeyondIso88591AndWritesNothing) {
    const std::string before = "[Languages/de]\nUserSentenceCount=0\n";
    writeConfigIni(before);
    language_list_t catalogue;
    auto config = read_user_config(dataDir(), catalogue).value();
    ASSERT_TRUE(config);
    ConfigStore store(*config, configIni());
    config->Write("/Languages/de/UserSentenceCount", 1);
    config->Write("/Languages/de/UserSentence_001", wxString::FromUTF8("\xE2\x82\xAC"));
    const Result r = store.Save();
    ASSERT_FALSE(r);
    EXPECT_NE(r.message().find("ISO-8859-1"), std::string::npos) << r.message();
    EXPECT_EQ(fixtures::read_text(configIni()), before);
}
