/*
 * The Windows counterpart of the data-folder tests. The install path comes from the registry key
 * named in DataFolderEnvironment, first under HKEY_LOCAL_MACHINE and then under HKEY_CURRENT_USER.
 * It ranks after the override and before the documents folder. ScopedTestKey gives each case its
 * own key below a random parent and deletes that tree from both hives afterwards. Further tests
 * cover a value that is no string, a missing key, an empty documents folder and FromProcess.
 */
#include "files/DataFolder.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>

using namespace vantrix;

namespace
{

/** A registry key of the test's own under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, removed from
    both when the object goes. */
class ScopedTestKey
{
public:
    // The random number gives the parent a different name for each object, so cases do not see
    // each other's values.
    ScopedTestKey()
        : parent(L"SOFTWARE\\VantrixDataFolderTest\\" + std::to_wstring(std::random_device()()))
        , key(parent + L"\\Kestrune\\Vantrix\\Settings")
    {}

    ~ScopedTestKey()
    {
        // Deleting the parent also removes the intermediate keys that RegSetKeyValueW created; a
        // hive that never got the key only returns an error, which is ignored.
        for (HKEY hive : { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER })
            RegDeleteTreeW(hive, parent.c_str());
    }

    ScopedTestKey(const ScopedTestKey&) = delete;
    ScopedTestKey& operator=(const ScopedTestKey&) = delete;

    /** Writes "InstallPath" as a string value (UTF-8 in, UTF-16 in the registry). */
    void SetInstallPath(HKEY hive, const std::string& utf8) const
    {
        // UTF-16 needs at most one unit per UTF-8 byte, so utf8.size() + 1 units suffice. The
        // returned length trims the buffer; a result of 0, as for empty input, leaves an empty
        // string.
        std::wstring value(utf8.size() + 1, L'\0');
        const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), value.data(),
                                               static_cast<int>(value.size()));
        value.resize(static_cast<std::size_t>(length));
        // A REG_SZ size is in bytes and includes the terminating null, hence one wide character
        // more than size().
        const LONG status = RegSetKeyValueW(hive, key.c_str(), L"InstallPath", REG_SZ, value.c_str(),
                                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        // ASSERT_EQ inside a void helper ends only this helper on failure, not the calling test.
        ASSERT_EQ(status, ERROR_SUCCESS);
    }

    const std::wstring parent;
    const std::wstring key;
};

struct RegistryCase
{
    const char* name;
    std::string dataDirOverride;
    std::optional<std::string> localMachine;
    std::optional<std::string> currentUser;
    std::string expected;
};

} // namespace

TEST(DataFolderWindows, FindsEachSourceInItsOrder)
{
    // "C:\\" is 3 characters, so 1019 more make 1022 and the appended backslash makes 1023;
    // long1023 would need 1024 and must be refused.
    const std::string long1022 = "C:\\" + std::string(1019, 'a');
    const std::string long1023 = "C:\\" + std::string(1020, 'a');
    const std::string documents = "C:\\users\\player\\Documents";

    // Here a backslash is appended; a value that already ends in a separator of either kind is
    // left as it is, and an empty value counts as none.
    const RegistryCase cases[] = {
        { "override wins over the registry", "D:\\Override", "D:\\Machine", "D:\\User", "D:\\Override\\" },
        { "override keeps its own separator", "D:\\Override/", std::nullopt, std::nullopt, "D:\\Override/" },
        { "the local machine's value", "", "D:\\Music\\Drums", std::nullopt, "D:\\Music\\Drums\\" },
        { "the local machine's value wins over the user's", "", "D:\\Machine", "D:\\User", "D:\\Machine\\" },
        { "the user's value when the machine has none", "", std::nullopt, "E:\\My Drums\\", "E:\\My Drums\\" },
        { "an empty machine value falls to the user's", "", "", "E:\\User", "E:\\User\\" },
        { "a value that is not ASCII arrives as UTF-8", "", "D:\\Tr\xC3\xA4ume", std::nullopt, "D:\\Tr\xC3\xA4ume\\" },
        { "1022 characters still fit the buffer with the separator", "", long1022, std::nullopt, long1022 + "\\" },
        { "a value too long for the buffer is refused, not cut", "", long1023, "E:\\User", "E:\\User\\" },
        { "nothing in the registry: the documents folder", "", std::nullopt, std::nullopt,
          documents + "\\Kestrune\\Vantrix\\" },
        { "empty values count as none", "", "", "", documents + "\\Kestrune\\Vantrix\\" },
    };

    for (const auto& c : cases)
    {
        ScopedTestKey key;
        if (c.localMachine)
            key.SetInstallPath(HKEY_LOCAL_MACHINE, *c.localMachine);
        if (c.currentUser)
            key.SetInstallPath(HKEY_CURRENT_USER, *c.currentUser);

        DataFolderEnvironment environment;
        environment.dataDirOverride = c.dataDirOverride;
        // registryKey points at the scratch key. documentsFolder is given without a trailing
        // backslash, which FindDataFolder supplies.
        environment.registryKey = key.key;
        environment.documentsFolder = documents;
        const std::string folder = FindDataFolder(environment);
        EXPECT_EQ(folder, c.expected) << c.name;
        EXPECT_LT(folder.size(), kDataFolderPathCapacity) << c.name;
    }
}

TEST(DataFolderWindows, ValueThatIsNoStringGivesNoPath)
{
    ScopedTestKey key;
    const DWORD number = 7;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.key.c_str(), L"InstallPath", REG_DWORD, &number, sizeof(number)),
              ERROR_SUCCESS);
    // A REG_DWORD value gives nullopt, and so does a key that does not exist.
    EXPECT_EQ(ReadInstallPath(HKEY_CURRENT_USER, key.key), std::nullopt);
    EXPECT_EQ(ReadInstallPath(HKEY_CURRENT_USER, key.parent + L"\\Missing"), std::nullopt);
}

TEST(DataFolderWindows, NoDocumentsFolderStillGivesAFolder)
{
    ScopedTestKey key;
    DataFolderEnvironment environment;
    environment.registryKey = key.key;
    // With no documents folder and nothing in the registry, the result is the fixed subfolders
    // starting with a backslash.
    EXPECT_EQ(FindDataFolder(environment), "\\Kestrune\\Vantrix\\");
}

TEST(DataFolderWindows, ReadsTheProcessEnvironment)
{
    // The previous value is saved and put back at the end; _putenv_s with an empty value removes
    // the variable.
    const char* previous = std::getenv("VANTRIX_DATA_DIR");
    const std::string saved = previous != nullptr ? previous : "";

    _putenv_s("VANTRIX_DATA_DIR", "");
    const auto environment = DataFolderEnvironment::FromProcess();
    EXPECT_EQ(environment.dataDirOverride, "");
    // FromProcess fills in the fixed settings key and a documents folder without a trailing
    // backslash.
    EXPECT_EQ(environment.registryKey, L"SOFTWARE\\Kestrune\\Vantrix\\Settings");
    EXPECT_FALSE(environment.documentsFolder.empty());
    EXPECT_NE(environment.documentsFolder.back(), '\\');

    _putenv_s("VANTRIX_DATA_DIR", "C:\\Vantrix Data");
    EXPECT_EQ(FindDataFolder(), "C:\\Vantrix Data\\");

    _putenv_s("VANTRIX_DATA_DIR", saved.c_str());
}
