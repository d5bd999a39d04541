#pragma once

#include <QString>
#include <vector>

// The text, cursor and selection of a one-line box, edited as Qt's line control edits them, with
// its undo history: a run of typed characters undoes as one step, a deletion or a replaced
// selection as a step of its own, and an undo selects again what it restores. Where Qt keeps a
// record per character, a record here keeps a run, so a paste of megabytes is one record. Places
// of characters and words are found in windows around the cursor, so a key's work stays bounded
// however long the text. The text is Qt's line edit's, lent for the length of an action; the
// history stays here. Drawing, the mouse and the clipboard are the box's.
class TLineText {
public:
    // An edit of the text, for those who follow it, such as screen readers.
    struct TChange {
        qsizetype Position;
        QString Removed;
        QString Inserted;
    };

    QString Text;
    qsizetype Cursor = 0;
    // As Qt keeps them: a selection only while SelectionStart < SelectionEnd.
    qsizetype SelectionStart = 0;
    qsizetype SelectionEnd = 0;
    // The edits since the box last took them.
    std::vector<TChange> Changes;

    bool HasSelection() const { return SelectionStart < SelectionEnd && !Text.isEmpty(); }
    QString SelectedText() const;
    bool CanUndo() const { return FUndoState > 0; }
    bool CanRedo() const { return FUndoState < FHistory.size(); }

    // A text the program sets cannot be undone: what the user did before is gone with it.
    void Forget();
    // The next edit is a step of its own, as after a move of the cursor.
    void Separate() { FSeparator = true; }

    void Insert(const QString& text);
    // A paste is a step of its own, however it follows typing.
    void Paste(const QString& text);
    void Backspace();
    void Delete();
    void RemoveSelection();
    // Without a step of its own: composed text that replaces a selection.
    void RemoveSelectedText();
    void InsertRun(const QString& text);
    void Deselect() { SelectionStart = SelectionEnd = 0; }
    void Undo();
    void Redo();

    void MoveCursor(qsizetype position, bool select);
    void SetSelection(qsizetype start, qsizetype length);
    void SelectAll();
    void SelectWordAt(qsizetype position);

    // Cluster and word boundaries by Qt's rules for its line edit's cursor.
    qsizetype NextCharacter(qsizetype position) const;
    qsizetype PreviousCharacter(qsizetype position) const;
    qsizetype NextWord(qsizetype position) const;
    qsizetype PreviousWord(qsizetype position) const;
    // Characters as Qt's line edit lays them out: control characters show as blanks.
    static QChar Displayed(QChar c);
    static QString Displayed(QString text);
    // As Qt decides the direction of a line: by its first strong character.
    bool IsRightToLeft() const;
    static bool IsRightToLeft(const QString& text);

private:
    // Qt's kinds of record, in Qt's order: undo and redo stop where the kind changes.
    enum TKind {
        Separator,
        Inserted,
        Removed,
        Deleted,
        RemovedSelection,
        DeletedSelection,
        Selection
    };
    // A run of Qt's records of one kind: Run lies in the text from First on. Insertions were made
    // from First forward; removals from the run's end backward, each Qt record at Last().
    struct TRecord {
        TKind Kind;
        qsizetype First;
        QString Run;
        qsizetype SelectionStart;
        qsizetype SelectionEnd;
        qsizetype Cursor; // of a Separator or Selection record

        qsizetype Last() const { return First + Run.size() - 1; }
    };

    void Add(TRecord record, qsizetype separatorAdvance = 0);
    void DeleteOne(bool backward);
    void Change(qsizetype position, const QString& removed, const QString& inserted);

    std::vector<TRecord> FHistory;
    std::size_t FUndoState = 0;
    bool FSeparator = false;
};
