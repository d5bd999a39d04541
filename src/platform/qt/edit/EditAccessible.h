/*
 * Answers a screen reader's questions about a line edit, and its edits, from the box's present
 * text; nothing is cached between calls. Create accepts only an object that is both a QLineEdit
 * and a TReadableEdit, and Qt then reaches the text interfaces through interface_cast. Readings
 * around an offset share Read, which borrows Qt's own algorithm, while setting the value,
 * inserting, deleting and replacing share Edit, which clamps the range before it changes the text.
 * Offsets count UTF-16 units of the whole text.
 */
#pragma once

#include "platform/qt/edit/ReadableEdit.h"

#include <QAccessibleWidget>
#include <QLineEdit>

// What a screen reader reads of a box and does in it: the whole text, however long, where Qt's
// interface would hide a text kept from Qt's display as it hides a password. Places on screen are
// those the box shows; edits are the box's own, one undo step each. Qt's line edit still reports
// changes of the text, with the text, whatever it displays.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    TEditAccessible(QLineEdit* box, TReadableEdit& readable)
        : QAccessibleWidget(box, QAccessible::EditableText)
        , FReadable(readable) {}

    // For any line edit that is a readable box.
    static QAccessibleInterface* Create(const QString& /*className*/, QObject* object) {
        auto* box = qobject_cast<QLineEdit*>(object);
        // dynamic_cast reaches TReadableEdit from QObject even where the two are unrelated bases
        // of one object. Both casts give null for a null object, so that ends in nullptr too.
        auto* readable = dynamic_cast<TReadableEdit*>(object);
        return box && readable ? new TEditAccessible(box, *readable) : nullptr;
    }

    // Each interface is a base at its own address, and Qt turns the void pointer straight back
    // into the type it asked for. Without the static casts it would call through the wrong table
    // of functions.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Box().text() : QAccessibleWidget::text(kind);
    }
    // A new value replaces the whole range from 0 to the present length, by the same path as the
    // other edits.
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value)
            Edit(0, characterCount(), text);
        else
            QAccessibleWidget::setText(kind, text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Box().isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    // Offsets 2 and 5 give three units. An end before the start gives an empty text: without the
    // max, a length of -1 would make mid return all the rest.
    QString text(int startOffset, int endOffset) const override {
        return Box().text().mid(startOffset, std::max(endOffset - startOffset, 0));
    }
    int characterCount() const override { return static_cast<int>(Box().text().size()); }
    int cursorPosition() const override { return Box().cursorPosition(); }
    void setCursorPosition(int position) override { Box().setCursorPosition(position); }
    // Moving the cursor to the start scrolls the box to it, as a keyboard user would.
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        Box().setCursorPosition(startIndex);
    }
    // A line edit has one selection at most, so only index 0 can find one; otherwise both offsets
    // are 0. The end lies past the last selected character: "cd" in "abcd" is 2 and 4.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const bool selected = selectionIndex == 0 && Box().hasSelectedText();
        *startOffset = selected ? Box().selectionStart() : 0;
        *endOffset = selected ? Box().selectionEnd() : 0;
    }
    int selectionCount() const override { return Box().hasSelectedText() ? 1 : 0; }
    // Takes the place of a present selection, since the box can't hold a second.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            Box().deselect();
    }
    // Qt wants a length, which may be negative: start 5 and end 2 give -3, which selects 2 to 5
    // with the cursor at 2.
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            Box().setSelection(startOffset, endOffset - startOffset);
    }
    // Plain text is one run without attributes, so the range is the whole text whatever the
    // offset.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

    // The pointer names a virtual function, which Read calls on a stretch of the text. Called on
    // this object, it would come back here without end.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        return Read(&QAccessibleTextInterface::textBeforeOffset, offset, type, startOffset,
                    endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return Read(&QAccessibleTextInterface::textAtOffset, offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        return Read(&QAccessibleTextInterface::textAfterOffset, offset, type, startOffset,
                    endOffset);
    }

    void deleteText(int startOffset, int endOffset) override { Edit(startOffset, endOffset, {}); }
    // Equal ends remove nothing. Edit clamps them, so an offset of 10 in a text of 4 appends at 4.
    void insertText(int offset, const QString& text) override { Edit(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Edit(startOffset, endOffset, text);
    }

private:
    using TReading = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                           int*) const;

    // The static cast holds because the constructor takes only a QLineEdit. The reference is good
    // only while that box lives.
    QLineEdit& Box() const { return *static_cast<QLineEdit*>(widget()); }
    QString Read(TReading reading, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                 int* endOffset) const;
    void Edit(qsizetype from, qsizetype to, const QString& with);

    // The same object as Box() when made by Create, so neither outlives the other.
    TReadableEdit& FReadable;
};
