// The floor of the Windows start-up benchmark: Sumarel's three windows as bare Win32 windows, the
// same number and kinds of controls at the same places and sizes, with what the layouts
// themselves ask of the system and no logic: the application window that owns the forms, the menu
// bar, MS Sans Serif at the heights and weights the layouts give, the designed colours through
// WM_CTLCOLOR*, the texts sized to themselves, and the logo decoded from its JPEG at start (once
// for both windows) with libjpeg. What it costs to start is what Windows itself costs for such
// windows; benchmarks/startup-windows compares Sumarel with it.

#include <algorithm>
#include <cstdio>
#include <jpeglib.h>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

// Shared by all forms through FormProcedure, so it must be set before the first window is created.
HBRUSH GroundBrush;

// Fonts are made once for each height and weight and kept until the process ends, since controls
// use the handle without owning it. Heights under 11 are raised before the lookup, so Font(5,
// false) and Font(11, false) give the same handle.
HFONT Font(int height, bool bold) {
    static std::map<std::pair<int, bool>, HFONT> fonts;
    // A new key puts a null handle into the map, and the reference lets the created font fill that
    // place. The negative height passed to CreateFontW asks for the height of the characters, not
    // of the whole line cell.
    HFONT& font = fonts[{std::max(height, 11), bold}];
    if (!font)
        font = CreateFontW(-std::max(height, 11), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                           FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    return font;
}

std::wstring Wide(const char* text) {
    // With a length of -1 the count includes the closing null: "Web:" gives 5. The second call
    // writes that null into the string, and pop_back takes it off again.
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
    wide.pop_back();
    return wide;
}

// bounds is not used as a true RECT: right and bottom carry the width and height. {16, 416, 465,
// 25} is a control 465 wide and 25 high at 16, 416.
HWND Place(HWND form, const wchar_t* kind, DWORD style, const char* text, RECT bounds, HFONT font,
           DWORD extendedStyle = 0) {
    HWND control = CreateWindowExW(extendedStyle, kind, Wide(text).c_str(),
                                   WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                                   bounds.right, bounds.bottom, form, nullptr, nullptr, nullptr);
    // The control does not take over the font, so the handle must outlive it, as those from Font
    // do. A null font leaves the system's own.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// A text sized to itself.
void Label(HWND form, const char* text, POINT at, HFONT font) {
    // Created without a size, since the text can only be measured once there is a device context.
    // SS_NOPREFIX shows an ampersand as it is.
    HWND label = Place(form, L"STATIC", SS_LEFT | SS_NOPREFIX, text, {at.x, at.y, 0, 0}, font);
    const std::wstring wide = Wide(text);
    HDC context = GetDC(label);
    // A fresh context holds the system font, so without this line the text would be measured in
    // the wrong face.
    SelectObject(context, font);
    SIZE size{};
    // The width comes from the text itself, the height from the font's line height.
    GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    ReleaseDC(label, context);
    // The flags make the call ignore the zero position, so only the size changes; the order among
    // the controls, which is also the tab order, stays.
    SetWindowPos(label, nullptr, 0, 0, size.cx, metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER);
}

HBITMAP DecodeLogo() {
    HRSRC resource = FindResourceW(nullptr, L"LOGO.JPG", MAKEINTRESOURCEW(10));
    // The resource data is part of the loaded program, so the pointer remains valid and is not
    // freed.
    const auto* data =
        static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, resource)));
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the decoder is created, as creation can already
    // report through it.
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, data, SizeofResource(nullptr, resource));
    jpeg_read_header(&decoder, TRUE);
    // The output format can be set only after the header is read, which fills in defaults, and
    // before decoding starts. A 24-bit bitmap stores its bytes as blue, green, red.
    decoder.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&decoder);
    BITMAPINFO info{};
    // The negative height makes the first row in memory the top one, the order in which the
    // decoder delivers them.
    info.bmiHeader = {sizeof(info.bmiHeader),
                      static_cast<LONG>(decoder.output_width),
                      -static_cast<LONG>(decoder.output_height),
                      1,
                      24,
                      BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 150 needs 450 bytes and takes
    // 452. The decoder knows nothing of the padding, so each row's start is worked out from it.
    const int stride = (static_cast<int>(decoder.output_width) * 3 + 3) / 4 * 4;
    // jpeg_read_scanlines itself moves output_scanline on, which both picks the next row and ends
    // the loop.
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = static_cast<unsigned char*>(bits) + stride * decoder.output_scanline;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return bitmap;
}

// SS_REALSIZECONTROL keeps the control at 150 by 150 and fits the picture to it; otherwise the
// control would take the picture's size. Both forms get the same handle, so the bitmap must last
// as long as either.
void Logo(HWND form, POINT at, HBITMAP logo) {
    HWND image =
        Place(form, L"STATIC", SS_BITMAP | SS_REALSIZECONTROL, "", {at.x, at.y, 150, 150}, nullptr);
    SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo));
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Controls ask their parent for colours before they draw. The text background is set to the
    // colour of GroundBrush so that letters do not stand in boxes of another shade, and the
    // returned brush fills the rest.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWFRAME));
        return reinterpret_cast<LRESULT>(GroundBrush);
    // The window class has no background brush, so the ground is painted here. Returning 1 says
    // that the erasing is done.
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GroundBrush);
        return 1;
    }
    // Closing any window of this class ends the message loop. The window is not destroyed here, as
    // the message does not go on to DefWindowProcW.
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// bounds holds position, width and height as in Place, here for the outer size with the frame.
// Without WS_VISIBLE the form stays hidden until it is shown.
HWND Form(HWND owner, const char* caption, RECT bounds) {
    return CreateWindowExW(0, L"FloorForm", Wide(caption).c_str(),
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                           bounds.left, bounds.top, bounds.right, bounds.bottom, owner, nullptr,
                           nullptr, nullptr);
}

HWND BuildMain(HWND owner) {
    HWND form = Form(owner, "Sumarel v0.7", {192, 124, 649, 576});
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 1001, L"Konec");
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), L"Soubor");
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, 1002, Wide("Nápověda").c_str());
    AppendMenuW(help, MF_STRING, 1003, L"O programu");
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(help),
                Wide("Nápověda").c_str());
    // From here on the menu belongs to the form and goes with it. The bar takes its height out of
    // the client area, as the outer size is fixed.
    SetMenu(form, bar);

    for (const auto& [caption, top, height] :
         {std::tuple{"Označení a formulář", 8, 49}, std::tuple{"Tracks", 64, 289},
          std::tuple{"Formát celkové délky", 360, 49}})
        Place(form, L"BUTTON", BS_GROUPBOX, caption, {16, top, 601, height}, Font(13, true));
    // These buttons are children of the form, not of the group box, so they count from the form's
    // corner: 40, 32 lies 24 right and 24 down from the group at 16, 8.
    for (const auto& [caption, left] :
         {std::pair{"Označit vše", 40}, std::pair{"Zrušit označení", 144},
          std::pair{"Vyčistit formulář", 504}})
        Place(form, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, caption, {left, 32, 89, 17},
              Font(11, false));
    // Tracks 1 to 8 fill the left column, 9 to 16 the right one, 304 further on. Track 12 has x =
    // 304 and y = 88 + 32 * 3 = 184, so its check box stands at 336, 192.
    for (int track = 1; track <= 16; ++track) {
        const int x = track > 8 ? 304 : 0;
        const int y = 88 + 32 * ((track - 1) % 8);
        const std::string caption = "Track " + std::to_string(track);
        HWND tick = Place(form, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, caption.c_str(),
                          {32 + x, y + 8, track > 8 ? 73 : 65, 17}, Font(13, false));
        SendMessageW(tick, BM_SETCHECK, BST_CHECKED, 0);
        Place(form, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, "0", {112 + x, y, 60, 24},
              Font(13, false), WS_EX_CLIENTEDGE);
        Label(form, "min", {176 + x, y + 8}, Font(13, false));
        Place(form, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, "0", {216 + x, y, 60, 24},
              Font(13, false), WS_EX_CLIENTEDGE);
        Label(form, "sec", {280 + x, y + 8}, Font(13, false));
    }
    for (const auto& [caption, left, width] :
         {std::tuple{"hh:mm:ss", 48, 113}, std::tuple{"mm:ss", 304, 57}, std::tuple{"ss", 544, 33}})
        Place(form, L"BUTTON", BS_AUTORADIOBUTTON, caption, {left, 384, width, 17},
              Font(13, false));
    Place(form, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, "Celková délka", {16, 416, 465, 25},
          Font(16, true));
    Place(form, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, "Pokračovat ve sčítání", {480, 416, 137, 25},
          Font(11, true));
    // Each unit is 104 further right: the boxes start at 176, 280 and 384, their labels at 240,
    // 344 and 448.
    for (int unit = 0; unit < 3; ++unit) {
        Place(form, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, "0", {176 + 104 * unit, 456, 60, 21},
              Font(11, true), WS_EX_CLIENTEDGE);
        Label(form, std::vector{"hod", "min", "sec"}[unit], {240 + 104 * unit, 464},
              Font(11, true));
    }
    // The layout's height of 5 is raised to 11 by Font.
    Label(form, "Podlaha: jen náklady Windows", {392, 496}, Font(5, false));
    return form;
}

// Stands in for the page texts: a line of Czech of about their length.
constexpr const char* Filler = "Příliš žluťoučký kůň úpěl ďábelské ódy, pak ještě jednou a znovu.";

// The form is created with all its controls but not shown, so it adds its creation to the start
// and no painting.
void BuildHelp(HWND owner, HBITMAP logo) {
    HWND form = Form(owner, "Nápověda", {529, 172, 649, 367});
    Label(form, "Sumarel", {16, 64}, Font(19, true));
    Label(form, "Verze 0.7", {24, 88}, Font(13, false));
    Label(form, "1.8.2011", {152, 88}, Font(11, false));
    Logo(form, {32, 112}, logo);
    for (const int top :
         {16, 32, 48, 88, 104, 120, 160, 176, 192, 208, 224, 240, 256, 273, 288, 304})
        Label(form, Filler, {216, top}, Font(11, false));
    // The headings stand in the gaps that the list of line tops above leaves at 72 and 144.
    for (const int top : {72, 144})
        Label(form, "Nadpis oddílu", {216, top}, Font(11, true));
}

void BuildAbout(HWND owner, HBITMAP logo) {
    HWND form = Form(owner, "O programu", {600, 147, 409, 232});
    // The table holds ready font handles; rows with the same height and weight share one from the
    // cache.
    const std::tuple<const char*, POINT, HFONT> labels[] = {
        {"Sumarel", {16, 8}, Font(19, true)},
        {"Verze 0.7", {24, 32}, Font(13, false)},
        {"1.8.2011", {24, 48}, Font(13, false)},
        {"Autor:", {24, 72}, Font(13, false)},
        {"Jméno Příjmení", {72, 72}, Font(13, false)},
        {"Web:", {24, 104}, Font(13, false)},
        {"example.org", {72, 104}, Font(13, false)},
        {"E-mail:", {24, 136}, Font(13, false)},
        {"info@example.org", {72, 136}, Font(13, false)},
        {"Podlaha: jen náklady Windows", {154, 172}, Font(5, false)}};
    for (const auto& [text, at, font] : labels)
        Label(form, text, at, font);
    Logo(form, {232, 8}, logo);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // This comes before any window exists, since FormProcedure paints with the brush.
    GroundBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    // The braces set the structure's size, which RegisterClassExW checks, and leave all other
    // members zero, the background brush among them.
    WNDCLASSEXW form{sizeof(form)};
    form.lpfnWndProc = &FormProcedure;
    form.hInstance = instance;
    form.hIcon = LoadIconW(instance, L"MAINICON");
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    form.lpszClassName = L"FloorForm";
    // Every window below is created by this class name, so the registration has to come first.
    RegisterClassExW(&form);
    // A window of no size that owns the three forms.
    HWND application = CreateWindowExW(0, L"FloorForm", L"Sumarel",
                                       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0,
                                       0, nullptr, nullptr, instance, nullptr);
    const HBITMAP logo = DecodeLogo();
    HWND main = BuildMain(application);
    BuildAbout(application, logo);
    BuildHelp(application, logo);
    // The owner is shown without taking the focus, which then goes to the main form.
    ShowWindow(application, SW_SHOWNOACTIVATE);
    ShowWindow(main, SW_SHOW);
    SetForegroundWindow(main);
    MSG message;
    // GetMessageW gives 0 for the quit message and -1 for an error, and either ends the loop.
    // IsDialogMessageW handles the Tab and arrow keys of the main form; a message it has taken is
    // already dealt with and must not be dispatched again.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        if (!IsDialogMessageW(main, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    return 0;
}
