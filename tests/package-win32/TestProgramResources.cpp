#include <cstdint>
#include <doctest/doctest.h>
#include <string>
#include <vector>
#include <windows.h>

// Reads the program icon and the version block from the built program file through the system's
// own resource and version functions, as Explorer and the taskbar read them.

namespace {

const WORD Czech = MAKELANGID(LANG_CZECH, SUBLANG_DEFAULT);

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    wide.data(), static_cast<int>(wide.size())));
    return wide;
}

std::string Narrow(const std::wstring& text) {
    std::string narrow(text.size() * 3, '\0');
    narrow.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      narrow.data(), static_cast<int>(narrow.size()), nullptr,
                                      nullptr));
    return narrow;
}

const std::wstring ProgramFile = Wide(SUMAREL_PROGRAM_FILE);

// The version block as GetFileVersionInfo gives it.
class TVersionBlock {
public:
    TVersionBlock() {
        const DWORD size = GetFileVersionInfoSizeW(ProgramFile.c_str(), nullptr);
        REQUIRE(size > 0);
        FData.resize(size);
        REQUIRE(GetFileVersionInfoW(ProgramFile.c_str(), 0, size, FData.data()));
    }

    // The value at a path of the block, or nothing when the block has none.
    bool Query(const std::wstring& path, void*& value, UINT& size) {
        return VerQueryValueW(FData.data(), path.c_str(), &value, &size) != FALSE;
    }

private:
    std::vector<std::uint8_t> FData;
};

} // namespace

TEST_CASE("The icon group MAINICON, Czech, holds one image") {
    const HMODULE program = LoadLibraryExW(
        ProgramFile.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    REQUIRE(program != nullptr);
    const HRSRC group = FindResourceExW(program, RT_GROUP_ICON, L"MAINICON", Czech);
    REQUIRE(group != nullptr);
    const auto* directory = static_cast<const WORD*>(LockResource(LoadResource(program, group)));
    REQUIRE(directory != nullptr);
    // The group's header: reserved, type 1 (icon), number of images.
    CHECK(directory[1] == 1);
    CHECK(directory[2] == 1);
    FreeLibrary(program);
}

TEST_CASE("The version block") {
    TVersionBlock block;

    void* value = nullptr;
    UINT size = 0;
    REQUIRE(block.Query(L"\\", value, size));
    REQUIRE(size == sizeof(VS_FIXEDFILEINFO));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    CHECK(fixed.dwSignature == 0xFEEF04BD);
    CHECK(fixed.dwFileVersionMS == 0x0000'0005); // 0.5
    CHECK(fixed.dwFileVersionLS == 0);           // .0.0
    CHECK(fixed.dwProductVersionMS == 0x0000'0005);
    CHECK(fixed.dwProductVersionLS == 0);
    CHECK(fixed.dwFileOS == VOS__WINDOWS32);
    CHECK(fixed.dwFileType == VFT_APP);

    REQUIRE(block.Query(L"\\VarFileInfo\\Translation", value, size));
    REQUIRE(size == 4);
    CHECK(static_cast<const WORD*>(value)[0] == 0x0405);
    CHECK(static_cast<const WORD*>(value)[1] == 1250);

    const std::pair<const wchar_t*, std::string> strings[] = {
        {L"FileVersion", "0.5.0.0"}, {L"ProductVersion", "0.5.0.0"}, {L"CompanyName", ""},
        {L"FileDescription", ""},    {L"InternalName", ""},          {L"LegalCopyright", ""},
        {L"LegalTrademarks", ""},    {L"OriginalFilename", ""},      {L"ProductName", ""},
        {L"Comments", ""},
    };
    for (const auto& [key, expected] : strings) {
        const std::string name = Narrow(key);
        INFO(name);
        value = nullptr;
        size = 0;
        CHECK(block.Query(std::wstring(L"\\StringFileInfo\\040504E2\\") + key, value, size));
        const std::wstring text = size == 0 ? L"" : static_cast<const wchar_t*>(value);
        CHECK(Narrow(text) == expected);
    }
}
