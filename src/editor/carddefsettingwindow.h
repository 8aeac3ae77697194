#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class CardProcClass;
class cardDefinitionClass;

namespace editor {
class FramedPanel;
}

// The card definition editor. The list on the left shows the names of the
// definitions in use, row i for slot i of the main window's processor; the
// panel on the right shows the selected definition and takes input only while
// it is being edited. The window keeps no copy of the definitions: every
// handler reads and writes the processor's slots, and every change is in the
// main window's card pop-up and the card definitions file before its handler
// returns.
//
// It is not modal, there is at most one (getCardDefSettingWindow) and it is
// gone once closed.
class cardDefSettingWindow : public QWidget
{
    Q_OBJECT
public:
    // Use getCardDefSettingWindow(), which keeps it to one at a time.
    explicit cardDefSettingWindow(QWidget *parent);

    // ---- control accessors, named as the controls ----
    editor::FramedPanel *cardEditRect() const;
    QPushButton *saveEditButton() const;
    QPushButton *cancelEditButton() const;
    QGroupBox *cardDefClmOrderGroupBox() const;
    QRadioButton *markOrder1to0RB() const;
    QRadioButton *markOrder0to9RB() const;
    QLineEdit *cardDefID() const;
    QLabel *Label3() const;
    QLineEdit *cardDefString() const;
    QLabel *Label4() const;
    QGroupBox *cardDefClmOrderGroupBox1() const;
    QRadioButton *Columns12RB() const;
    QRadioButton *Columns15RB() const;
    QLabel *Label5() const;
    QPlainTextEdit *cardDefDisc() const;
    QLabel *preparedLabel() const;
    QListWidget *CardIDArrayListbox() const;
    QPushButton *newSettingButton() const;
    QPushButton *deleteSettingButton() const;
    QPushButton *duplicateSettingButton() const;
    QPushButton *editSettingButton() const;
    QLabel *Label2() const;
    QPushButton *closeCardDefButton() const;
    QPushButton *exportCardDefinitionButton() const;
    QPushButton *inportCardDefinitionButton() const;
    QLabel *Label6() const;

    // ---- control event handlers ----
    void saveEditButton_Action();
    void cancelEditButton_Action();
    void CardIDArrayListbox_Change();
    void newSettingButton_Action();
    void deleteSettingButton_Action();
    void duplicateSettingButton_Action();
    void editSettingButton_Action();
    void closeCardDefButton_Action();
    void exportCardDefinitionButton_Action();
    void inportCardDefinitionButton_Action();

    // Fills the list from the slots; runs once, when the window is made.
    void Event_Open();

    // The selected row, -1 when none.
    int selectedRow() const;
    // Selects `row` (-1: none) and shows it with CardIDArrayListbox_Change,
    // which runs once whether or not the selection changed.
    void selectRow(int row);

protected:
    // Return and keypad Enter press "完了" from every control but the memo
    // (a new line there), "中止" included; Escape presses "中止". Each only
    // while it is enabled, that is while a definition is being edited.
    void keyPressEvent(QKeyEvent *event) override;
    // Refills the main window's card pop-up, on the definition chosen there,
    // and compiles that when it changed (not during a read); writes the
    // definitions file when that compiled or its last write failed; then
    // forgets the window at once, so that the next request makes a new one.
    void closeEvent(QCloseEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    // The list, the seven list buttons and "閉じる", as leaving the editing
    // state sets them.
    void enableListButtons();
    // The ID and the definition string from their first character on.
    void showBeginnings();
    static CardProcClass &processor();
    // Ends every change the editor stores: the main window's card pop-up is
    // refilled on the definition chosen there, compiled when what reads use
    // of it changed (once a read under way has ended), and the card
    // definitions file written.
    void storeChange();
    // True when the card definitions file can hold slot `slot` as
    // `definition`; otherwise says so in a message box, and the caller
    // leaves everything as it was.
    bool definitionsFileHolds(int slot, const cardDefinitionClass &definition);

    // Controls, created in _CreateControls0 in this order.
    editor::FramedPanel *m_cardEditRect = nullptr;
    QPushButton *m_saveEditButton = nullptr;
    QPushButton *m_cancelEditButton = nullptr;
    QGroupBox *m_cardDefClmOrderGroupBox = nullptr;
    QRadioButton *m_markOrder1to0RB = nullptr;
    QRadioButton *m_markOrder0to9RB = nullptr;
    QLineEdit *m_cardDefID = nullptr;
    QLabel *m_Label3 = nullptr;
    QLineEdit *m_cardDefString = nullptr;
    QLabel *m_Label4 = nullptr;
    QGroupBox *m_cardDefClmOrderGroupBox1 = nullptr;
    QRadioButton *m_Columns12RB = nullptr;
    QRadioButton *m_Columns15RB = nullptr;
    QLabel *m_Label5 = nullptr;
    QPlainTextEdit *m_cardDefDisc = nullptr;
    QLabel *m_preparedLabel = nullptr;
    QListWidget *m_CardIDArrayListbox = nullptr;
    QPushButton *m_newSettingButton = nullptr;
    QPushButton *m_deleteSettingButton = nullptr;
    QPushButton *m_duplicateSettingButton = nullptr;
    QPushButton *m_editSettingButton = nullptr;
    QLabel *m_Label2 = nullptr;
    QPushButton *m_closeCardDefButton = nullptr;
    QPushButton *m_exportCardDefinitionButton = nullptr;
    QPushButton *m_inportCardDefinitionButton = nullptr;
    QLabel *m_Label6 = nullptr;
};

// The one editor window: the one that is open, or a new one, made over the
// main window, filled and shown, when none is.
cardDefSettingWindow *getCardDefSettingWindow();
