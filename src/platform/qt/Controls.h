#pragma once

#include "platform/qt/Graphics.h"
#include "platform/qt/Place.h"
#include "platform/qt/Text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QImage;
class QMenu;

// The toolkit's part of the controls of platform/Controls.h: Qt widgets, whose object names are
// the layout names. Layout, fonts and colours are the form's business.

using TObject = QObject;
using TWinControl = QWidget;

// A QObject joins its parent as it is constructed and leaves it as it is destroyed, so a child
// whose constructor throws is gone from its parent again, and a made one is its parent's already:
// Make's new-expression is all it takes.
inline void HandToOwner(std::unique_ptr<TObject> object) {
    object.release();
}

// A bare frame drawn etched, with the caption in its top edge.
class TGroupBoxPeer : public QGroupBox {
protected:
    using QGroupBox::QGroupBox;

    void paintEvent(QPaintEvent* event) override;
};

using TButtonPeer = QPushButton;
using TCheckBoxPeer = QCheckBox;

// A radio button and the group box whose caption screen readers take for its group's, which need
// not be its parent.
class TRadioButtonPeer : public QRadioButton {
public:
    QGroupBox* LabelledBy() const { return FLabelledBy; }
    // Where a click selects the button, as Qt's style lays it out.
    QRect ClickArea() const;

protected:
    using QRadioButton::QRadioButton;

    QPointer<QGroupBox> FLabelledBy;
};

class TLabelPeer : public QLabel {
protected:
    using QLabel::QLabel;

    void changeEvent(QEvent* event) override;
};

class TImagePeer : public QLabel {
public:
    void SetPicture(const QImage& picture);

protected:
    using QLabel::QLabel;
};

using TMainMenuPeer = QMenuBar;

class TMenuItemPeer : public QObject {
protected:
    // A menu, and the action that opens it.
    TMenuItemPeer(QObject* owner, QMenu* menu);
    // A command.
    TMenuItemPeer(QObject* owner, QAction* action);

    QMenu* FMenu = nullptr; // of a menu on the menu bar
    QAction* FAction;
};

#include "platform/qt/edit/Edit.h"
