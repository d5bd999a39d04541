// The plain Qt controls that Sumarel's windows stand in for, under the same names, so that what
// Orca says of them is what a screen reader user is used to: a line edit, radio buttons in a
// group box, a push button that shows Sumarel's message in a QMessageBox, and check boxes.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

class TReferenceWindow : public QWidget {
public:
    TReferenceWindow() {
        setWindowTitle("Sumarel v0.7");
        auto* layout = new QVBoxLayout(this);
        FBox = new QLineEdit("0");
        FBox->setAccessibleName("Track 1 min");
        FBox->selectAll();
        layout->addWidget(FBox);
        auto* check = new QCheckBox("Track 3");
        check->setChecked(true);
        layout->addWidget(check);
        auto* total = new QPushButton("Celková délka");
        connect(total, &QPushButton::clicked, this, [this] { Total(); });
        layout->addWidget(total);
        // Side by side, as Main lays them out: Qt's arrows move between them by where they lie.
        auto* group = new QGroupBox("Formát celkové délky");
        auto* buttons = new QHBoxLayout(group);
        for (const char* format : {"hh:mm:ss", "mm:ss", "ss"}) {
            auto* button = new QRadioButton(format);
            button->setChecked(buttons->count() == 0);
            buttons->addWidget(button);
        }
        layout->addWidget(group);
    }

private:
    void Total() {
        bool whole = false;
        FBox->text().toInt(&whole);
        if (!whole) {
            QMessageBox::critical(this, "Sumarel",
                                  "'" + FBox->text() + "' is not a valid integer value.");
        }
    }

    QLineEdit* FBox;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TReferenceWindow window;
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
