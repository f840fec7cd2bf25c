#include "Dialog.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QMenu>

#include "dialogkit/DataExchange.h"
#include "dialogkit/DialogBuilder.h"
#include "dialogkit/DialogIds.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

CDialog::CDialog(const DialogTemplate& tmpl, QWidget* pParent)
    : QDialog(pParent), m_template(tmpl) {
#ifndef Q_OS_WIN
    m_pSystemMenu = new QMenu(this);
    m_pSystemMenu->setObjectName(QStringLiteral("SystemMenu"));
    if (tmpl.minimizeBox)
        AddSystemMenuItem(kSysCommandMinimize, tr("Mi&nimize"));
    AddSystemMenuItem(kSysCommandClose, tr("&Close"));
#endif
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

void CDialog::AddSystemMenuItem(unsigned nID, const QString& text) {
    QAction* action = m_pSystemMenu->addAction(text);
    action->setData(nID);
    connect(action, &QAction::triggered, this, [this, nID] { OnSysCommand(nID); });
}

void CDialog::contextMenuEvent(QContextMenuEvent* event) {
    if (m_pSystemMenu)
        m_pSystemMenu->popup(event->globalPos());
}

#ifdef Q_OS_WIN
void CDialog::AppendToSystemMenu(unsigned nID, const QString& text, bool bSeparatorBefore) {
    HMENU menu = ::GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
    if (!menu)
        return;
    if (bSeparatorBefore)
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, nID, reinterpret_cast<LPCWSTR>(text.utf16()));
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
void CDialog::AppendToSystemMenu(unsigned nID, const QString& text, bool bSeparatorBefore) {
    if (bSeparatorBefore)
        m_pSystemMenu->addSeparator();
    AddSystemMenuItem(nID, text);
}
#endif
