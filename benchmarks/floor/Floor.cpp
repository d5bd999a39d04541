// The floor of the start-up benchmark: Sumarel's three windows as bare Qt widgets, the same number
// and kinds at the same places and sizes, with what the layouts themselves ask of Qt and no logic:
// each window a top-level widget whose layout holds the menu bar, if any, and a scroll area over
// the ground the controls stand on; the one face at the heights and weights the layouts give; the
// logo decoded from its JPEG at start (by Qt's own reader, once for both windows). Colours are
// left out: a palette costs next to nothing. What it costs to start is what Qt itself costs for
// such windows; the harness compares Sumarel with it.

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>
#include <optional>

namespace {

// The designed sizes are outer sizes; Qt sizes the client area, so take off the frame Sumarel
// takes off, and the designed menu bar for the real one.
QSize ClientSize(int outerWidth, int outerHeight) {
    return {outerWidth - 8, outerHeight - 34};
}
constexpr int DesignedMenuBarHeight = 20;

// The face that scripts/setup installs and Sumarel shows where MS Sans Serif is missing, by its
// character height in pixels (as Sumarel gives it, less the 11-pixel floor it applies).
struct TFace {
    int Pixels;
    bool Bold;
};

QFont Font(TFace face) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(face.Pixels);
    font.setBold(face.Bold);
    return font;
}

constexpr TFace Regular11{11, false};
constexpr TFace Bold11{11, true};
constexpr TFace Regular13{13, false};
constexpr TFace Bold13{13, true};
constexpr TFace Bold16{16, true};
constexpr TFace Bold19{19, true};

// The ground of a window, inside its scroll area.
QWidget* Ground(QWidget& window, const char* title, QPoint at, TFace face,
                QMenuBar* menuBar = nullptr) {
    window.setWindowTitle(QString::fromUtf8(title));
    window.move(at);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    auto* scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    layout->addWidget(scrollArea);
    auto* ground = new QWidget;
    ground->setFont(Font(face));
    scrollArea->setWidget(ground);
    return ground;
}

struct TPlacedText {
    const char* Text;
    QRect Geometry;                           // an empty size sizes the widget to its text
    std::optional<TFace> Face = std::nullopt; // else the ground's
};

template <typename TWidget> TWidget* Place(QWidget* parent, const TPlacedText& placed) {
    auto* widget = new TWidget(QString::fromUtf8(placed.Text), parent);
    if (placed.Face)
        widget->setFont(Font(*placed.Face));
    if (placed.Geometry.isEmpty()) {
        widget->move(placed.Geometry.topLeft());
        widget->adjustSize();
    } else {
        widget->setGeometry(placed.Geometry);
    }
    return widget;
}

void PlaceLogo(QWidget* parent, QPoint at, const QPixmap& logo) {
    auto* image = new QLabel(parent);
    image->setPixmap(logo);
    image->setGeometry(QRect(at, logo.size()));
}

void BuildMain(QWidget& window) {
    auto* menuBar = new QMenuBar(&window);
    QMenu* file = menuBar->addMenu(QStringLiteral("Soubor"));
    file->addAction(QStringLiteral("Konec"));
    QMenu* help = menuBar->addMenu(QString::fromUtf8("Nápověda"));
    help->addAction(QString::fromUtf8("Nápověda"));
    help->addAction(QStringLiteral("O programu"));
    QWidget* ground = Ground(window, "Floor", {192, 124}, Regular13, menuBar);
    window.resize(ClientSize(649, 576 - DesignedMenuBarHeight) +
                  QSize(0, menuBar->sizeHint().height()));
    const TPlacedText groups[] = {{"Označení a formulář", {16, 8, 601, 49}, Bold13},
                                  {"Tracks", {16, 64, 601, 289}, Bold13},
                                  {"Formát celkové délky", {16, 360, 601, 49}, Bold13}};
    for (const TPlacedText& group : groups)
        Place<QGroupBox>(ground, group);
    auto* sheetGroup = ground->findChild<QGroupBox*>();
    for (const TPlacedText& button :
         {TPlacedText{"Označit vše", {24, 24, 89, 17}, Regular11},
          TPlacedText{"Zrušit označení", {128, 24, 89, 17}, Regular11},
          TPlacedText{"Vyčistit formulář", {488, 24, 89, 17}, Regular11}})
        Place<QPushButton>(sheetGroup, button);

    for (int track = 1; track <= 16; ++track) {
        const int x = track > 8 ? 304 : 0;
        const int y = 88 + 32 * ((track - 1) % 8);
        const QByteArray caption = "Track " + QByteArray::number(track);
        Place<QCheckBox>(ground, {caption.constData(), {32 + x, y + 8, track > 8 ? 73 : 65, 17}})
            ->setChecked(true);
        Place<QLineEdit>(ground, {"0", {112 + x, y, 60, 24}});
        Place<QLabel>(ground, {"min", {176 + x, y + 8, 0, 0}});
        Place<QLineEdit>(ground, {"0", {216 + x, y, 60, 24}});
        Place<QLabel>(ground, {"sec", {280 + x, y + 8, 0, 0}});
    }
    // Sumarel's first tab stop, the first minutes box, has the focus at start, and so a blinking
    // cursor.
    ground->findChild<QLineEdit*>()->setFocus();
    const TPlacedText formats[] = {{"hh:mm:ss", {48, 384, 113, 17}},
                                   {"mm:ss", {304, 384, 57, 17}},
                                   {"ss", {544, 384, 33, 17}}};
    for (const TPlacedText& format : formats)
        Place<QRadioButton>(ground, format);
    ground->findChild<QRadioButton*>()->setChecked(true);
    Place<QPushButton>(ground, {"Celková délka", {16, 416, 465, 25}, Bold16});
    Place<QPushButton>(ground, {"Pokračovat ve sčítání", {480, 416, 137, 25}, Bold11});
    for (int unit = 0; unit < 3; ++unit) {
        Place<QLineEdit>(ground, {"0", {176 + 104 * unit, 456, 60, 21}, Bold11});
        Place<QLabel>(
            ground, {std::array{"hod", "min", "sec"}[unit], {240 + 104 * unit, 464, 0, 0}, Bold11});
    }
    Place<QLabel>(ground, {"Podlaha: jen náklady Qt", {392, 496, 0, 0}, Regular11});
}

// Stands in for the page texts: a line of Czech of about their length.
constexpr const char* Filler = "Příliš žluťoučký kůň úpěl ďábelské ódy, pak ještě jednou a znovu.";

void BuildHelp(QWidget& window, const QPixmap& logo) {
    QWidget* ground = Ground(window, "Nápověda", {529, 172}, Regular11);
    window.resize(ClientSize(649, 367));
    Place<QLabel>(ground, {"Sumarel", {16, 64, 0, 0}, Bold19});
    Place<QLabel>(ground, {"Verze 0.7", {24, 88, 0, 0}, Regular13});
    Place<QLabel>(ground, {"1.8.2011", {152, 88, 0, 0}});
    PlaceLogo(ground, {32, 112}, logo);
    const int lineTops[] = {16,  32,  48,  88,  104, 120, 160, 176,
                            192, 208, 224, 240, 256, 273, 288, 304};
    for (const int top : lineTops)
        Place<QLabel>(ground, {Filler, {216, top, 0, 0}});
    for (const int top : {72, 144})
        Place<QLabel>(ground, {"Nadpis oddílu", {216, top, 0, 0}, Bold11});
}

void BuildAbout(QWidget& window, const QPixmap& logo) {
    QWidget* ground = Ground(window, "O programu", {600, 147}, Regular13);
    window.resize(ClientSize(409, 232));
    const TPlacedText labels[] = {{"Sumarel", {16, 8, 0, 0}, Bold19},
                                  {"Verze 0.7", {24, 32, 0, 0}},
                                  {"1.8.2011", {24, 48, 0, 0}},
                                  {"Autor:", {24, 72, 0, 0}},
                                  {"Jméno Příjmení", {72, 72, 0, 0}},
                                  {"Web:", {24, 104, 0, 0}},
                                  {"example.org", {72, 104, 0, 0}},
                                  {"E-mail:", {24, 136, 0, 0}},
                                  {"info@example.org", {72, 136, 0, 0}},
                                  {"Podlaha: jen náklady Qt", {154, 172, 0, 0}, Regular11}};
    for (const TPlacedText& label : labels)
        Place<QLabel>(ground, label);
    PlaceLogo(ground, {232, 8}, logo);
}

} // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    const QPixmap logo(QStringLiteral(":/logo.jpg"));

    QWidget main;
    QWidget about;
    QWidget help;
    BuildMain(main);
    BuildAbout(about, logo);
    BuildHelp(help, logo);
    main.show();
    return QApplication::exec();
}
