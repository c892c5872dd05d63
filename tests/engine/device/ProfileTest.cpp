/*
 * Checks what a profile folder keeps when the process is killed, how damaged files are handled,
 * that a profile has one holder at a time, and which addresses Application opens. Preferences and
 * Secrets store their values in files inside the open profile. ResetProcessState stands in for the
 * kill: it drops what is in memory, so the next read comes from disk.
 */
#include <sys/file.h>

#include "core/ProcessState.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "engine/device/Profile.h"
#include "support/GameTest.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class ProfileTest : public GameTest {
protected:
    ProfileTest() { Profile::Open(folder); }
    // The profile is closed before its folder is removed. The folder's name contains the process
    // id, so test processes running side by side do not share one.
    ~ProfileTest() override {
        Profile::Close();
        fs::remove_all(folder);
    }

    fs::path folder = fs::temp_directory_path() / fmt::format("vaultmarch-profile-{}", getpid());
};

TEST_F(ProfileTest, WhatWasSavedOutlastsAKill) {
    const std::string identifier = Device::UniqueIdentifier();
    Preferences::SetInt("Volume", 3);
    Preferences::SetString("Name", "Åsa");
    Preferences::Save();
    // This change comes after Save and is lost, so 3 is read back below. The secret survives
    // without any call to Save.
    Preferences::SetInt("Volume", 4);
    Secrets::Set("Token", "hush");
    ResetProcessState();

    EXPECT_EQ(Preferences::GetInt("Volume"), 3);
    EXPECT_EQ(Preferences::GetString("Name"), "Åsa");
    // The stored text is no number, so the fallback of 7 is returned.
    EXPECT_EQ(Preferences::GetInt("Name", 7), 7);
    EXPECT_EQ(Device::UniqueIdentifier(), identifier);
    EXPECT_EQ(Secrets::Get("Token"), "hush");
    EXPECT_THAT(*Profile::ReadFile("preferences.json"), Not(HasSubstr("hush")));
    EXPECT_EQ(fs::status(folder / "secrets.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProfileTest, DamagedPreferencesAreSetAsideAndReported) {
    // The first text is cut short; the second is valid JSON but no object. Both count as damaged,
    // and the second is kept under a numbered name so that it does not replace the first.
    for (const char* damaged : {"{\"Volume\": ", "[1]"}) {
        Profile::WriteFile("preferences.json", damaged);
        ResetProcessState();
        EXPECT_FALSE(Preferences::HasKey("Volume"));
        Preferences::SetInt("Volume", 1);
        Preferences::Save();
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("preferences.json is damaged")));
    }
    EXPECT_EQ(Profile::ReadFile("preferences.json.damaged"), "{\"Volume\": ");
    EXPECT_EQ(Profile::ReadFile("preferences.json.damaged2"), "[1]");
}

TEST_F(ProfileTest, AProfileThatAnotherHasIsRefused) {
    Profile::Close();
    const int other = open((folder / "lock").c_str(), O_RDWR);
    // A flock belongs to the opened file and not to the process, so a second open of the lock file
    // here conflicts with Profile just as another process would. Closing it releases the lock.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_THAT([&] { Profile::Open(folder); }, testing::ThrowsMessage<Error>(HasSubstr("is in use")));
    close(other);
    Profile::Open(folder);
    EXPECT_TRUE(Profile::IsOpen());
}

using ApplicationTest = GameTest;

TEST_F(ApplicationTest, OpensOnlyAddresses) {
    for (const char* url :
         {"https://a.example/?q=$(x) y", "mailto:a@b.example", "--help", "/bin/sh", "", "-a:b"}) {
        // Only the web and mail addresses get through, and unchanged. The others are options, a
        // path or empty; "-a:b" has a colon, but a scheme has to begin with a letter.
        Application::OpenUrl(url);
    }
    EXPECT_THAT(Application::OpenedUrls(), ElementsAre("https://a.example/?q=$(x) y", "mailto:a@b.example"));
}

}  // namespace
}  // namespace vm
