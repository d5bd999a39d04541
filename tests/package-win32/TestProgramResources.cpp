/*
 * Checks the resources built into a finished program file without running it. The name of the file
 * is converted once to UTF-16 and shared by the helpers and tests. The icon and the manifest text
 * are read from the file mapped as data, the version block from a copy held in memory, and the DPI
 * settings through an activation context. Results of the system's wide functions are narrowed to
 * UTF-8 before they are compared, so that a failed check prints readable text.
 */
#include <cstdint>
#include <doctest/doctest.h>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

// Reads the program icon and the version block from the built program file through the system's
// own resource and version functions, as Explorer and the taskbar read them.

namespace {

// Works out as 0x0405: primary language 0x05 with sublanguage 1 shifted left by ten bits. The
// version block's translation and string path below use the same number.
const WORD Czech = MAKELANGID(LANG_CZECH, SUBLANG_DEFAULT);

std::wstring Wide(const std::string& text) {
    // UTF-8 never has fewer bytes than UTF-16 has units, so the byte count is room enough; the
    // resize then cuts to the units written. Empty text converts to 0 units and stays empty.
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    wide.data(), static_cast<int>(wide.size())));
    return wide;
}

std::string Narrow(const std::wstring& text) {
    // One UTF-16 unit takes at most three bytes of UTF-8, and a surrogate pair takes four for its
    // two units, so three per unit suffices.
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
        // The value points into FData and is not a copy, so it must not be used after the block is
        // gone.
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
    // The directory lies in the mapped file, so the checks on it have to come before this call.
    FreeLibrary(program);
}

TEST_CASE("The version block") {
    TVersionBlock block;

    void* value = nullptr;
    UINT size = 0;
    REQUIRE(block.Query(L"\\", value, size));
    // The size is required before the cast, so that the fields below are read from a whole
    // structure.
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
    // Four bytes are one pair of words, language and code page, so the block names a single
    // translation.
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
        // Cleared for each key, so that a missing one cannot pass with the text of the key before
        // it.
        value = nullptr;
        size = 0;
        // The path joins language and code page in hexadecimal: 0405, and 04E2 for 1250.
        CHECK(block.Query(std::wstring(L"\\StringFileInfo\\040504E2\\") + key, value, size));
        const std::wstring text = size == 0 ? L"" : static_cast<const wchar_t*>(value);
        CHECK(Narrow(text) == expected);
    }
}

namespace {

// A setting of the program's manifest as the system's loader reads it, from an activation
// context made of the manifest resource.
std::wstring ManifestSetting(const wchar_t* schema, const wchar_t* name) {
    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = ProgramFile.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    const HANDLE context = CreateActCtxW(&request);
    REQUIRE(context != INVALID_HANDLE_VALUE);
    // The setting is copied here, so the context can be released before the text is returned. A
    // setting that is not found comes back as an empty string.
    wchar_t value[64]{};
    SIZE_T written = 0;
    const BOOL found =
        QueryActCtxSettingsW(0, context, schema, name, value, std::size(value), &written);
    ReleaseActCtx(context);
    return found ? value : L"";
}

} // namespace

TEST_CASE("The manifest: per-monitor DPI awareness, the invoker's rights, Windows 7 to 11") {
    CHECK(Narrow(ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                 L"dpiAwareness")) == "PerMonitorV2");
    CHECK(Narrow(ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                 L"dpiAware")) == "true/pm");

    const HMODULE program = LoadLibraryExW(
        ProgramFile.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    REQUIRE(program != nullptr);
    const HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST);
    REQUIRE(resource != nullptr);
    // The resource has no terminating zero, so its length comes from its size. The string is a
    // copy and outlives the FreeLibrary below.
    const std::string manifest(
        static_cast<const char*>(LockResource(LoadResource(program, resource))),
        SizeofResource(program, resource));
    FreeLibrary(program);
    CHECK(manifest.find(R"(<requestedExecutionLevel level="asInvoker")") != std::string::npos);
    for (const std::string system : {"35138b9a-5d96-4fbd-8e2d-a2440225f93a",    // Windows 7
                                     "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",    // 8
                                     "1f676c76-80e1-4239-95bb-83d0f6d0da78",    // 8.1
                                     "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) { // 10 and 11
        CAPTURE(system);
        CHECK(manifest.find(system) != std::string::npos);
    }
    // The classic controls, which draw the designed text colours; see the README.
    CHECK(manifest.find("Microsoft.Windows.Common-Controls") == std::string::npos);
}
