#include "Dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include "dialogkit/DataExchange.h"
#include "dialogkit/DialogBuilder.h"
#include "dialogkit/DialogIds.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A menu the program gave the control, as the visitor list has; a control's built-in menu (the
// edit menu of a text field) is only offered to the mouse.
bool HasOwnMenu(const QWidget& control) {
    const Qt::ContextMenuPolicy policy = control.contextMenuPolicy();
    return policy == Qt::CustomContextMenu || policy == Qt::ActionsContextMenu;
}

// Where a menu opened from the keyboard appears: at the text cursor, or a list's current row, as
// Qt places it when the platform sends the Menu key as a context menu request.
QPoint KeyboardMenuPoint(const QWidget& control) {
    return control.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

} // namespace

CDialog::CDialog(const DialogTemplate& tmpl, QWidget* pParent)
    : QDialog(pParent), m_template(tmpl) {
#ifndef Q_OS_WIN
    m_pSystemMenu = new QMenu(this);
    m_pSystemMenu->setObjectName(QStringLiteral("SystemMenu"));
    if (tmpl.minimizeBox)
        AddSystemMenuItem(kSysCommandMinimize, tr("Mi&nimize"));
    AddSystemMenuItem(kSysCommandClose, tr("&Close"));
#endif
    auto* menuKey = new QAction(this);
    menuKey->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    connect(menuKey, &QAction::triggered, this, &CDialog::OnMenuKey);
    addAction(menuKey);
}

void CDialog::Create() {
    if (m_bCreated)
        return;
    m_bCreated = true;
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // A dialog with a minimise box is the program's main window, with its own task-bar button.
    flags |= m_template.minimizeBox ? Qt::Window | Qt::WindowMinimizeButtonHint : Qt::Dialog;
    setWindowFlags(flags);
    m_controls =
        BuildDialog(*this, m_template, [this](const ControlTemplate& item, QWidget* parent) {
            return CreateControl(item, parent);
        });
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(IDOK)))
        connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(IDCANCEL)))
        connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Where the platform itself turns the Menu key into a menu request, the controls' built-in
    // menus would otherwise answer it instead of the system menu.
    for (const auto& [nID, control] : m_controls)
        control->installEventFilter(this);
    if (!OnInitDialog())
        return;
    // The focus chain follows the template order; the first tab stop takes the focus.
    for (QWidget* widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

int CDialog::DoModal() {
    Create();
    return exec();
}

QWidget* CDialog::GetDlgItem(int nID) const {
    const auto found = m_controls.find(nID);
    return found == m_controls.end() ? nullptr : found->second;
}

void CDialog::SetDlgItemText(int nID, const QString& text) {
    if (QWidget* control = GetDlgItem(nID))
        control->setProperty("text", text);
}

bool CDialog::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(*this, bSaveAndValidate);
    DoDataExchange(dx);
    return true;
}

void CDialog::OnSysCommand(unsigned nID) {
    switch (nID & 0xFFF0) {
    case kSysCommandMinimize:
        showMinimized();
        break;
    case kSysCommandClose:
        close();
        break;
    default:
        break;
    }
}

void CDialog::DoDataExchange(CDataExchange&) {}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

QWidget* CDialog::CreateControl(const ControlTemplate&, QWidget*) {
    return nullptr;
}

QAction* CDialog::CreateCommandAction(unsigned nID, const QString& text) {
    auto* action = new QAction(text, this);
    action->setData(nID);
    connect(action, &QAction::triggered, this, [this, nID] { OnSysCommand(nID); });
    return action;
}

QAction* CDialog::AddSystemMenuItem(unsigned nID, const QString& text) {
    QAction* action = CreateCommandAction(nID, text);
    m_pSystemMenu->addAction(action);
    return action;
}

void CDialog::contextMenuEvent(QContextMenuEvent* event) {
    if (m_pSystemMenu)
        m_pSystemMenu->popup(event->globalPos());
}

bool CDialog::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::ContextMenu && pWatched->isWidgetType() &&
        static_cast<QContextMenuEvent*>(pEvent)->reason() == QContextMenuEvent::Keyboard) {
        auto& control = static_cast<QWidget&>(*pWatched);
        if (!HasOwnMenu(control)) {
            ShowSystemMenu(control, static_cast<QContextMenuEvent*>(pEvent)->pos());
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CDialog::OnMenuKey() {
    QWidget* pFocus = focusWidget();
    QWidget& control = pFocus ? *pFocus : *this;
    const QPoint point = KeyboardMenuPoint(control);
    if (!HasOwnMenu(control)) {
        ShowSystemMenu(control, point);
        return;
    }
    QContextMenuEvent request(QContextMenuEvent::Keyboard, point, control.mapToGlobal(point));
    QApplication::sendEvent(&control, &request);
}

#ifdef Q_OS_WIN
void CDialog::AppendToSystemMenu(unsigned nID, const QString& text, bool bSeparatorBefore,
                                 const QKeySequence& shortcut) {
    if (!shortcut.isEmpty()) {
        // The window's own menu is not Qt's: the key needs an action of its own.
        QAction* action = CreateCommandAction(nID, text);
        action->setShortcut(shortcut);
        addAction(action);
    }
    HMENU menu = ::GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
    if (!menu)
        return;
    if (bSeparatorBefore)
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const QString entry =
        shortcut.isEmpty() ? text : text + u'\t' + shortcut.toString(QKeySequence::NativeText);
    ::AppendMenuW(menu, MF_STRING, nID, reinterpret_cast<LPCWSTR>(entry.utf16()));
}

void CDialog::ShowSystemMenu(QWidget&, const QPoint&) {
    // As Alt+Space does; the system places its menu under the title bar.
    ::PostMessageW(reinterpret_cast<HWND>(winId()), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
}

bool CDialog::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const auto* msg = static_cast<const MSG*>(message);
    // Commands below 0xF000 are the program's own; the system handles its own ones.
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) < 0xF000) {
        OnSysCommand(static_cast<unsigned>(msg->wParam));
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#else
void CDialog::AppendToSystemMenu(unsigned nID, const QString& text, bool bSeparatorBefore,
                                 const QKeySequence& shortcut) {
    if (bSeparatorBefore)
        m_pSystemMenu->addSeparator();
    QAction* action = AddSystemMenuItem(nID, text);
    action->setShortcut(shortcut);
    // The stand-in is a context menu, which some platforms show without keys.
    action->setShortcutVisibleInContextMenu(true);
    // The menu shows the key; the dialog's own actions make it work from any control.
    addAction(action);
}

void CDialog::ShowSystemMenu(QWidget& control, const QPoint& point) {
    m_pSystemMenu->popup(control.mapToGlobal(point));
}
#endif
