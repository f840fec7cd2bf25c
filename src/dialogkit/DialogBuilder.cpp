#include "DialogBuilder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include "dialogkit/DialogUnits.h"
#include "dialogkit/ResourceImages.h"
#include "dialogkit/TextConversion.h"

namespace {

QString Text(const ControlTemplate& item) {
    return ToQString(item.text);
}

QWidget* CreateListView(QWidget* parent) {
    auto* list = new QTableView(parent);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    list->setWordWrap(false);
    list->verticalHeader()->hide();
    // Every row has the same height, which keeps a list of a million rows quick to scroll.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setStretchLastSection(false);
    return list;
}

QWidget* CreateImageStatic(const ControlTemplate& item, QWidget* parent, bool sunken) {
    auto* label = new QLabel(parent);
    if (sunken)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (const QIcon icon = LoadIconResource(item.imageId); !icon.isNull())
        label->setPixmap(icon.pixmap(32, 32));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

bool IsField(ControlKind kind) {
    return kind == ControlKind::Edit || kind == ControlKind::DropDownList ||
           kind == ControlKind::DateEdit;
}

// The field a label names: the first one on the label's row that starts just right of it (a
// field further along the row belongs to another column).
const ControlTemplate* EditBeside(const ControlTemplate& label, const DialogTemplate& tmpl) {
    constexpr int kMaxGap = 8; // dialog units
    for (const ControlTemplate& item : tmpl.controls) {
        if (IsField(item.kind) && item.x >= label.x + label.cx &&
            item.x <= label.x + label.cx + kMaxGap && label.y >= item.y &&
            label.y < item.y + item.cy)
            return &item;
    }
    return nullptr;
}

// Where a control goes. A label beside an edit box spans the box's height with its text
// centred, so that the two texts share a line whatever the font.
QRect PlaceControl(const ControlTemplate& item, const DialogTemplate& tmpl, QWidget* widget,
                   const DialogBaseUnits& base) {
    auto* label = qobject_cast<QLabel*>(widget);
    const ControlTemplate* edit =
        item.kind == ControlKind::StaticText && label ? EditBeside(item, tmpl) : nullptr;
    if (!edit)
        return MapDialogRect(item.x, item.y, item.cx, item.cy, base);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return MapDialogRect(item.x, edit->y, item.cx, edit->cy, base);
}

} // namespace

QWidget* CreateStandardControl(const ControlTemplate& item, QWidget* parent) {
    switch (item.kind) {
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        // Styles draw the trough in the colour of a text field; an empty bar would pass for a
        // blank edit box. A trough a shade darker than the window reads as a bar at rest.
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window).darker(108));
        bar->setPalette(palette);
        return bar;
    }
    case ControlKind::Edit:
        return new QLineEdit(Text(item), parent);
    case ControlKind::StaticText: {
        auto* label = new QLabel(Text(item), parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(Text(item), parent);
        button->setDefault(item.kind == ControlKind::DefPushButton);
        return button;
    }
    case ControlKind::AutoCheckBox:
        return new QCheckBox(Text(item), parent);
    case ControlKind::AutoRadioButton:
        return new QRadioButton(Text(item), parent);
    case ControlKind::SpinBox:
        return new QSpinBox(parent);
    case ControlKind::DropDownList:
        return new QComboBox(parent);
    case ControlKind::DateEdit: {
        auto* date = new QDateEdit(parent);
        date->setCalendarPopup(true);
        // Year first, as the command line and the visitor log write dates.
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return date;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(Text(item), parent);
        // A group box only frames its neighbours; clicks fall through to the controls it
        // is drawn over, which are its siblings, not its children.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        return box;
    }
    case ControlKind::BitmapStatic:
        return CreateImageStatic(item, parent, true);
    case ControlKind::IconStatic:
        return CreateImageStatic(item, parent, false);
    case ControlKind::ListView:
        return CreateListView(parent);
    }
    return nullptr;
}

std::unordered_map<int, QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& tmpl,
                                              const ControlFactory& create) {
    dialog.setWindowTitle(ToQString(tmpl.caption));
    dialog.setFont(DialogFont(ToQString(tmpl.fontFamily), tmpl.fontPointSize));
    const DialogBaseUnits base = BaseUnitsOf(dialog.font());
    dialog.setFixedSize(MapDialogRect(0, 0, tmpl.cx, tmpl.cy, base).size());

    std::unordered_map<int, QWidget*> controls;
    for (const ControlTemplate& item : tmpl.controls) {
        QWidget* widget = create ? create(item, &dialog) : nullptr;
        if (!widget)
            widget = CreateStandardControl(item, &dialog);
        widget->setObjectName(ToQString(item.name));
        widget->setGeometry(PlaceControl(item, tmpl, widget, base));
        if (!item.tabStop)
            widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() & ~Qt::TabFocus));
        if (item.id != kNoControlId)
            controls.emplace(item.id, widget);
    }
    return controls;
}
