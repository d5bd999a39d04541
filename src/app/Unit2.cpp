/*
 * Lays out the About window from a constant table of labels, each with its own position and font;
 * the constructor passes the table to CreateLabels, then adds the logo.
 */
#include "Unit2.h"

#include "Look.h"

TAbout* About = nullptr;

namespace {

constexpr TFont WindowFont{13, false, clWhite};

constexpr TLabelDesign Labels[] = {
    {"Label1", "Sumarel", {16, 8}, HeadingFont},
    {"Label2", VersionText, {24, 32}, VersionFont},
    {"Label5", DateText, {24, 48}, VersionFont},
    {"Label6", "Autor:", {24, 72}, FieldLabelFont},
    {"Label3", "Vývojáři Sumarelu", {72, 72}, WindowFont},
    {"Label7", "Web:", {24, 104}, FieldLabelFont},
    {"Label4", "sumarel.example.org", {72, 104}, WindowFont},
    {"Label8", "E-mail:", {24, 136}, FieldLabelFont},
    {"Label9", "sumarel@example.org", {72, 136}, WindowFont},
    {"Label51", NoticeText, {154, 172}, NoticeFont},
};

} // namespace

TAbout::TAbout()
    : TForm({"About", "O programu", {600, 147, 409, 232}, WindowFont, clWindowFrame}) {
    CreateLabels(Client(), Labels);
    // The logo spans x 232 to 382 and y 8 to 158, so it ends above the notice at y 172.
    Image1 = Make<TImage>(Client(), "Image1", TRect{232, 8, 150, 150});
    Image1->LoadFromResource(LogoResource);
}
