/*
 * Lays out the Help page as a constant table in which each row is one printed line of text, broken
 * by hand and placed by its own coordinates. The constructor hands the table to CreateLabels and
 * then adds the logo beside the text column. Nothing flows from row to row, so an edit to one line
 * leaves the others where they are.
 */
#include "Unit3.h"

#include "Look.h"

THelp* Help = nullptr;

namespace {

constexpr TFont WindowFont{11, false, clWhite};

// A paragraph's first line starts 8 further right than its other lines and the headings.
constexpr int FirstLine = 224;
constexpr int Line = 216;

// Body lines stand 16 apart and a section heading 24 below the text before it, as from 120 to 144.
// A line put in after the one at 192 therefore means adding 16 to each later row. The track count
// 16 and the button captions are written out in the sentences, so a change to TrackCount or to a
// caption has to be repeated here.
constexpr TLabelDesign Labels[] = {
    {"Label1", "Sumarel", {16, 64}, HeadingFont},
    {"Label2", VersionText, {24, 88}, VersionFont},
    {"Label5", DateText, {152, 88}, WindowFont},

    {"Label3",
     "Tento program by měl primárně sloužit pro sčítání délek skladeb, popřípadě jiných ",
     {FirstLine, 16},
     WindowFont},
    {"Label4",
     "zvukových záznamů. Dále jej lze používat k jakýmkoli časovým součtům, kde stačí",
     {Line, 32},
     WindowFont},
    {"Label6", "počítání s minutami a vteřinami.", {Line, 48}, WindowFont},

    {"Label14", "Licence", {Line, 72}, SectionFont},
    {"Label7",
     "Sumarel je svobodný software pod licencí MIT: smíte jej zdarma používat, kopírovat,",
     {FirstLine, 88},
     WindowFont},
    {"Label8",
     "upravovat i šířit, pokud ke každé kopii přiložíte upozornění o autorských právech",
     {Line, 104},
     WindowFont},
    {"Label15",
     "a text licence. Program se poskytuje tak, jak je, bez jakékoli záruky.",
     {Line, 120},
     WindowFont},

    {"Label9", "Ovládání programu", {Line, 144}, SectionFont},
    {"Label10", "Program klade důraz na jednoduchost ovládání.", {FirstLine, 160}, WindowFont},
    {"Label16",
     "Klikněte na \"Označit vše\" pro výpočet se všemi hodnotami, na \"Zrušit označení\"",
     {FirstLine, 176},
     WindowFont},
    {"Label17",
     "pro odznačení položek a na \"Vyčistit formulář\" pro smazání všech hodnot z formuláře.",
     {Line, 192},
     WindowFont},
    {"Label11",
     "Kolonky \"min\" (minuty) a \"sec\" (sekundy) u bodů \"Track 1\" až \"Track 16\" vyplňte",
     {FirstLine, 208},
     WindowFont},
    {"Label12",
     "vlastními hodnotami. Vyberte jeden z formátů výsledného času. Klikněte na tlačítko",
     {Line, 224},
     WindowFont},
    {"Label13",
     "\"Celková délka\" a program vypočítá celkovou délku v závislosti na zvoleném formátu.",
     {Line, 240},
     WindowFont},
    {"Label19",
     "Pokud je počet položek příliš vysoký (více než 16), sečtěte nejprve prvních",
     {FirstLine, 256},
     WindowFont},
    // One pixel below the pitch of the other lines: the page is laid out to the pixel, this line
    // included.
    {"Label20",
     "16 položek. Poté klikněte na tlačítko \"Pokračovat ve sčítání\". Program automaticky",
     {Line, 273},
     WindowFont},
    {"Label21",
     "přepíše součet prvních 16 položek do kolonky Track 1. Pokračujte jako při prvním",
     {Line, 288},
     WindowFont},
    {"Label22", "sčítání.", {Line, 304}, WindowFont},
};

} // namespace

THelp::THelp()
    : TForm({"Help", "Nápověda", {529, 172, 649, 367}, WindowFont, clWindowFrame}) {
    CreateLabels(Client(), Labels);
    // The logo spans x 32 to 182, left of the text at 216, and y 112 to 262, below the version
    // line at 88.
    Image1 = Make<TImage>(Client(), "Image1", TRect{32, 112, 150, 150});
    Image1->LoadFromResource(LogoResource);
}
