#pragma once

#include <QDialog>
#include <QKeySequence>

#include <unordered_map>

#include "dialogkit/DialogTemplate.h"

class CDataExchange;
class QAction;
class QMenu;

// System commands that every dialog's system menu offers.
inline constexpr unsigned kSysCommandMinimize = 0xF020;
inline constexpr unsigned kSysCommandClose = 0xF060;

// A dialog built from a template: its controls are addressed by id, its members exchanged with
// them through DoDataExchange, and it has a system menu (where the platform gives no access to
// the window's own, a context menu on the dialog's background stands in for it). Shift+F10 or
// the Menu key opens the focused control's own menu where it has one, else the system menu.
class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(const DialogTemplate& tmpl, QWidget* pParent = nullptr);

    // Creates the controls from the template and runs OnInitDialog; later calls do nothing.
    void Create();
    // Create, then run the dialog modally until it ends; returns how it ended.
    int DoModal();

    // The control with this id; null when there is none or before Create.
    QWidget* GetDlgItem(int nID) const;
    void SetDlgItemText(int nID, const QString& text);

    // Copies the controls into the members (true) or the members into the controls (false).
    // Never fails: there is no validation.
    bool UpdateData(bool bSaveAndValidate = true);

    // A command chosen in the system menu: minimise and close; other ids do nothing here.
    virtual void OnSysCommand(unsigned nID);

protected:
    virtual void DoDataExchange(CDataExchange& dx);
    // Runs once the controls exist: fills them from the members. True puts the focus on the
    // first tab stop.
    virtual bool OnInitDialog();
    // Lets a dialog put its own control class on a template control; null keeps the standard.
    virtual QWidget* CreateControl(const ControlTemplate& item, QWidget* parent);

    // Appends a command to the system menu, after a separator unless it joins the commands
    // appended just before; choosing it, or pressing shortcut anywhere in the dialog, calls
    // OnSysCommand(nID). The menu shows the shortcut beside the text.
    void AppendToSystemMenu(unsigned nID, const QString& text, bool bSeparatorBefore = true,
                            const QKeySequence& shortcut = {});

    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    // An action that calls OnSysCommand(nID).
    QAction* CreateCommandAction(unsigned nID, const QString& text);
    QAction* AddSystemMenuItem(unsigned nID, const QString& text);
    void OnMenuKey();
    // The system menu, opened from the keyboard on control, at point in its coordinates.
    void ShowSystemMenu(QWidget& control, const QPoint& point);

    const DialogTemplate& m_template;
    std::unordered_map<int, QWidget*> m_controls;
    QMenu* m_pSystemMenu = nullptr; // the stand-in; null where the real menu is used
    bool m_bCreated = false;
};
