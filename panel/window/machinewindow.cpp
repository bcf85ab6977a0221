// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/window/machinewindow.h"

#include "core/currency.h"
#include "core/dispense.h"
#include "core/prices.h"
#include "core/vending.h"
#include "display/display.h"
#include "panel/a11y/accessibility.h"
#include "panel/a11y/panelaccess.h"
#include "panel/art/artwork.h"
#include "panel/art/layout.h"
#include "panel/art/windowbackground.h"
#include "panel/input/coindrag.h"
#include "panel/widgets/captionbutton.h"
#include "panel/widgets/changebox.h"
#include "panel/widgets/focusring.h"
#include "panel/widgets/fonts.h"
#include "panel/widgets/picture.h"
#include "panel/widgets/picturebutton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr auto WINDOW_TITLE = "Vending Machine - Orvanel";

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

void setColours(QWidget* widget, QPalette::ColorRole inkRole, QPalette::ColorRole fillRole,
                const Look& look) {
    QPalette palette = widget->palette();
    if (look.ink != NO_COLOUR)
        palette.setColor(inkRole, QColor::fromRgba(look.ink));
    if (look.fill != NO_COLOUR) {
        palette.setColor(fillRole, QColor::fromRgba(look.fill));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// What assistive technology says of a control: its name, with the price for
// a selection, and how it is used.
void describe(QWidget* widget, const Control& control) {
    QString name = text(control.look.label);
    QString description;
    switch (control.kind) {
    case Kind::PictureButton:
        name += QStringLiteral(", ") + formatCurrency(PRICE_TABLE[control.index]);
        description =
            QStringLiteral("Hold a mouse button down on it, or use its Press action, to buy");
        break;
    case Kind::PushButton:
        description = QStringLiteral("Pays the whole credit into the change box");
        break;
    case Kind::TextBox:
        description = QStringLiteral("The change or the money paid back");
        break;
    case Kind::Label:
        if (control.name == "lblDisplay")
            description = QStringLiteral("The machine's display");
        break;
    default:
        break;
    }
    if (const Coin* coin = findCoin(control.name)) {
        name = text(coin->tooltip);
        description =
            QStringLiteral("Drag it onto the coin slot, or use its Insert action, to pay");
    }
    if (!name.isEmpty() && name != widget->accessibleName()) // no rename for a screen reader
        widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

// Periods of 0 stop a timer; a running timer told its own period keeps its beat.
void setPeriod(QTimer& timer, int periodMs) {
    if (periodMs == 0)
        timer.stop();
    else if (!timer.isActive() || timer.interval() != periodMs)
        timer.start(periodMs);
}

} // namespace

MachineWindow::MachineWindow(QWidget* parent)
    : QWidget(parent), m_background(windowBackground(qApp->devicePixelRatio())) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(WINDOW_TITLE);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(toPixels(CLIENT_WIDTH_TWIPS), toPixels(CLIENT_HEIGHT_TWIPS));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(WINDOW_BACKGROUND));
    setPalette(background);
    setAttribute(Qt::WA_OpaquePaintEvent); // the background picture covers it all
    // What the controls lay out in before they get their own fonts: the
    // captions' face rather than the desktop's, which the window never shows.
    const Look& caption = findControl("cmdMoneyBack")->look;
    setFont(panelFont(caption.font, caption.pointSize));

    createControls();
    wireControls();
    setFocusOrder();
    exposePanel(this, m_reading.text(),
                {.insert = [this](DropSource source) { dropOnSlot(m_state, source); },
                 .buy =
                     [this](int index) {
                         pressSelection(m_state, *this, index);
                         releaseSelection(m_state, *this);
                     }});
    ringFocus();

    m_displayTimer.setObjectName("timerDisplay");
    m_canTimer.setObjectName("timerCanOut");
    for (QTimer* timer : {&m_displayTimer, &m_canTimer})
        timer->setTimerType(Qt::PreciseTimer);
    connect(&m_displayTimer, &QTimer::timeout, this, [this] { displayTick(m_state, *this); });
    connect(&m_canTimer, &QTimer::timeout, this, [this] { canTick(*this); });

    onLoad(m_state);
    m_displayTimer.start(DISPLAY_PERIOD_MS);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MachineWindow::~MachineWindow() {
    // Closing the window lets go of a held selection, and by the time the
    // base class closes it the machine's state is gone.
    for (PictureButton* button : findChildren<PictureButton*>())
        disconnect(button, nullptr, this, nullptr);
}

void MachineWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(), m_background.picture); // clipped to what needs painting
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &MachineWindow::afterFirstFrame);
    }
}

void MachineWindow::afterFirstFrame() {
    setWindowIcon(appIcon());
    m_drag->loadPointers();
    m_can->setPixmap(artwork(findControl("imgCan")->look.image, qApp->devicePixelRatio()));
    for (const Control& control : panelLayout()) {
        if (auto* widget = findChild<QWidget*>(controlName(control)))
            describe(widget, control);
    }
    m_complete = true;
    emit completed();
}

void MachineWindow::createControls() {
    // Bottom first, so that each control lies above those built before it.
    const auto controls = panelLayout();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (it->kind == Kind::Line || it->kind == Kind::Rectangle)
            continue; // only in the background
        QWidget* widget = buildControl(*it);
        widget->setObjectName(controlName(*it));
        widget->setGeometry(pixelRect(*it));
    }
    m_display = findChild<QLabel*>("lblDisplay");
    m_change = findChild<QLineEdit*>("txtChange");
    m_moneyBack = findChild<QPushButton*>("cmdMoneyBack");
    for (int i = 0; i < SELECTION_COUNT; ++i)
        m_selections[i] = findChild<PictureButton*>(controlName(*findControl("cmdOrder", i)));
    const Control& can = *findControl("imgCan");
    m_can = static_cast<Picture*>(findChild<QWidget*>(controlName(can)));
    m_canTop = static_cast<float>(can.top);
}

void MachineWindow::wireControls() {
    connect(m_moneyBack, &QPushButton::clicked, this, [this] { refund(m_state, *this); });
    for (int i = 0; i < SELECTION_COUNT; ++i) {
        connect(m_selections[i], &PictureButton::mouseDown, this,
                [this, i] { pressSelection(m_state, *this, i); });
        connect(m_selections[i], &PictureButton::mouseUp, this,
                [this] { releaseSelection(m_state, *this); });
    }
    m_drag = new CoinDrag(this, findChild<QWidget*>("imgSlot"),
                          [this](DropSource source) { dropOnSlot(m_state, source); });
    m_drag->addSource(m_can, DropSource::OtherPicture);
    for (const Coin& coin : COINS)
        m_drag->addSource(findChild<QWidget*>(text(coin.picture)), coin.source);
}

void MachineWindow::setFocusOrder() {
    for (int i = 1; i < SELECTION_COUNT; ++i)
        setTabOrder(m_selections[i - 1], m_selections[i]);
    setTabOrder(m_selections.back(), m_change);
    setTabOrder(m_change, m_moneyBack);
    m_selections.front()->setFocus();
}

void MachineWindow::ringFocus() {
    auto* ring = new FocusRing(this);
    ring->add(m_moneyBack, FocusRing::Place::Outside);
    ring->add(m_change, FocusRing::Place::Inside); // black inside, the label close above
    for (PictureButton* selection : m_selections)
        ring->add(selection, FocusRing::Place::Outside);
}

QWidget* MachineWindow::buildControl(const Control& control) {
    const Look& look = control.look;
    switch (control.kind) {
    case Kind::PushButton: {
        auto* button = new CaptionButton(text(look.text), this);
        button->setFont(panelFont(look.font, look.pointSize));
        button->setAutoDefault(true); // Enter clicks it like Space
        return button;
    }
    case Kind::TextBox: {
        // A line edit lays its empty text out once in the application's font
        // before it takes its own. For that moment the application's font is
        // the window's, so that no face is loaded that the window never shows.
        const QFont desktop = QApplication::font();
        QApplication::setFont(font());
        auto* box = new ChangeBox(panelFont(look.font, look.pointSize), this);
        QApplication::setFont(desktop);
        setColours(box, QPalette::Text, QPalette::Base, look);
        return box;
    }
    case Kind::PictureButton:
        return new PictureButton(m_background.selectionPicture(control.index), this);
    case Kind::Line:
    case Kind::Rectangle:
        break;
    case Kind::Picture: {
        if (!drawnInBackground(control) && !control.look.image.empty())
            return new Picture(coverAbove(control), this); // the can, which moves
        // The background shows it; the widget takes the mouse and the pointer.
        auto* area = new QWidget(this);
        const Coin* coin = findCoin(control.name);
        area->setToolTip(text(coin ? coin->tooltip : look.tooltip));
        return area;
    }
    case Kind::Label: {
        auto* label = new QLabel(text(look.text), this);
        const QRect box = pixelRect(control);
        label->setFont(look.font == FontFace::Mono
                           ? panelFont(look.font, look.pointSize, DISPLAY_WIDTH, box.width())
                           : panelFont(look.font, look.pointSize));
        label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        setColours(label, QPalette::WindowText, QPalette::Window, look);
        return label;
    }
    }
    return nullptr;
}

void MachineWindow::setDisplayText(const QString& text) {
    m_display->setText(text);
    if (m_reading.show(text, m_state.marqueeText))
        announceReading(m_display, m_reading.text());
}

void MachineWindow::setChangeText(const QString& text) {
    m_change->setText(text);
}

void MachineWindow::setCanTop(float twips) {
    m_canTop = twips;
    m_can->move(m_can->x(), toPixels(twips));
}

void MachineWindow::setDisplayTimer(int periodMs) {
    setPeriod(m_displayTimer, periodMs);
}

void MachineWindow::setCanTimer(int periodMs) {
    setPeriod(m_canTimer, periodMs);
}
