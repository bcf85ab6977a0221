// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/window/machinewindow.h"

#include "core/dispense.h"
#include "core/vending.h"
#include "display/display.h"
#include "panel/a11y/accessibility.h"
#include "panel/a11y/announcer.h"
#include "panel/a11y/panelaccess.h"
#include "panel/art/artwork.h"
#include "panel/art/layout.h"
#include "panel/art/windowbackground.h"
#include "panel/art/windowicon.h"
#include "panel/input/coindrag.h"
#include "panel/platform/pagerelease.h"
#include "panel/platform/placement.h"
#include "panel/platform/windowsystem.h"
#include "panel/widgets/captionbutton.h"
#include "panel/widgets/changebox.h"
#include "panel/widgets/focusring.h"
#include "panel/widgets/fonts.h"
#include "panel/widgets/picture.h"
#include "panel/widgets/picturebutton.h"
#include "panel/window/controls.h"
#include "panel/window/firstframe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace {

constexpr auto WINDOW_TITLE = "Vending Machine - Orvanel";

qreal screenRatio(const QScreen* screen) {
    return screen ? screen->devicePixelRatio() : qApp->devicePixelRatio();
}

// Periods of 0 stop a timer; a running timer told its own period keeps its beat.
void setPeriod(QTimer& timer, int periodMs) {
    if (periodMs == 0)
        timer.stop();
    else if (!timer.isActive() || timer.interval() != periodMs)
        timer.start(periodMs);
}

// Input the window system hands to a window, which a control may take.
bool takesInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::FocusIn:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

MachineWindow::MachineWindow(QWidget* parent, std::function<void()> beforeControls)
    : QWidget(parent), m_beforeControls(std::move(beforeControls)), m_ratio(screenRatio(screen())),
      m_background(&windowBackground(m_ratio)), m_firstFrame(storedFirstFrame(m_ratio)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(WINDOW_TITLE);
    setWindowIcon(storedAppIcon()); // before the window manager first shows the window
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(toPixels(CLIENT_WIDTH_TWIPS), toPixels(CLIENT_HEIGHT_TWIPS));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(WINDOW_BACKGROUND));
    setPalette(background);
    setAttribute(Qt::WA_OpaquePaintEvent); // the background picture covers it all
    // A screen reader that asks for the controls before they are made has
    // them made first.
    exposeAsFrame(this, [this] { makeControls(); });

    m_displayTimer.setObjectName("timerDisplay");
    m_canTimer.setObjectName("timerCanOut");
    for (QTimer* timer : {&m_displayTimer, &m_canTimer})
        timer->setTimerType(Qt::PreciseTimer);
    connect(&m_displayTimer, &QTimer::timeout, this, [this] { displayTick(m_state, *this); });
    connect(&m_canTimer, &QTimer::timeout, this, [this] { canTick(*this); });

    if (m_firstFrame.isNull())
        makeControls(); // the first paint is theirs
    placeCentred(this);
}

void MachineWindow::makeControls() {
    if (m_controls)
        return;
    if (isVisible()) // made after the window was shown
        makeUntold([this] { buildPanel(); });
    else
        buildPanel();
    if (m_shown)
        m_shown->removeEventFilter(this);
}

void MachineWindow::buildPanel() {
    if (m_beforeControls)
        std::exchange(m_beforeControls, nullptr)();
    // What the controls lay out in before they get their own fonts: the
    // captions' face rather than the desktop's, which the window never shows.
    const Look& caption = findControl(Role::MoneyBack)->look;
    setFont(panelFont(caption.font, caption.pointSize));

    m_controls = std::make_unique<Controls>(buildControls(this, *m_background));
    if (isVisible()) { // made after the window was shown, they are not shown with it
        for (const PanelControl& built : m_controls->all)
            built.widget->show();
    }
    m_announcer = std::make_unique<Announcer>(this, m_controls->display, m_state);
    m_canTop = static_cast<float>(findControl(Role::Can)->top);
    wireControls();
    setFocusOrder();
    exposePanel(this, m_controls->all, m_announcer->reading(),
                {.insert = [this](DropSource source) { drop(source); },
                 .buy =
                     [this](int index) {
                         press(index);
                         releaseSelection(m_state, *this);
                     }});
    ringFocus();

    onLoad(m_state);
    m_displayTimer.start(DISPLAY_PERIOD_MS);
}

MachineWindow::~MachineWindow() {
    // Closing the window lets go of a held selection, and by the time the
    // base class closes it the machine's state is gone.
    if (!m_controls)
        return;
    for (PictureButton* button : m_controls->selections)
        disconnect(button, nullptr, this, nullptr);
}

void MachineWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first frame is there from the window's map, before its first paint.
    if (!m_controls && isWindow() && !m_firstFrame.isNull() &&
        m_firstFrame.devicePixelRatio() == devicePixelRatio())
        WindowSystem::current().showUntilPainted(this, m_firstFrame);
    if (!m_controls && !m_shown) {
        m_shown = window()->windowHandle();
        if (m_shown)
            m_shown->installEventFilter(this);
    }
}

bool MachineWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_shown || m_controls)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Expose) {
        // Qt 6.4–6.8: a window has no hook after its expose is painted.
        // The first frame is painted and on its way to the screen before
        // the controls are made, and they are made before anything else
        // the window system sends is seen.
        static_cast<QObject*>(watched)->event(event);
        if (m_painted)
            makeControls();
        return true;
    }
    if (takesInput(event->type()))
        makeControls(); // before the window hands the input to a control
    return false;
}

void MachineWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Until the controls are made, the first frame, which has them in it.
    const bool first = !m_controls && m_firstFrame.devicePixelRatio() == devicePixelRatio();
    const QImage& picture = first ? m_firstFrame : m_background->picture;
    // One copy of the pixels for each rectangle that needs painting: into a
    // region of many the painter blends the picture line by line, and on
    // threads it starts for that.
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawImage(QPoint(), picture);
    }
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &MachineWindow::afterFirstFrame);
    } else if (m_complete && !m_startUpReleased) {
        // This paint comes with the controls' first ones, in one batch.
        m_startUpReleased = true;
        QTimer::singleShot(0, this, &MachineWindow::releaseStartUpPages);
    }
}

void MachineWindow::releaseStartUpPages() {
    // From here on the window reads again only what it repaints.
    for (const char* folder : {":/first-frame", ":/background", ":/art"})
        releaseResourcePages(QString::fromLatin1(folder));
}

void MachineWindow::afterFirstFrame() {
    makeControls();
    m_firstFrame = QImage();
    if (QWindow* shown = window()->windowHandle())
        connect(shown, &QWindow::screenChanged, this, &MachineWindow::followScreen);
    followScreen(); // it may have opened on another screen than it was made for
    m_controls->can->setPixmap(artwork(findControl(Role::Can)->look.image, m_ratio));
    tellShowing(m_controls->can, m_controls->can->isSeen());
    m_complete = true;
    emit completed();
}

void MachineWindow::followScreen() {
    // The pointers differ from screen to screen even at one density: the
    // window system may count them in its own pixels.
    m_drag->forgetPointers();
    const qreal ratio = screenRatio(screen());
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    if (isWindow())
        WindowSystem::current().showUntilPainted(this, QImage()); // made for the other ratio
    // Qt 6.4–6.8: xcb keeps a window's device pixels across screens.
    // The X11 window keeps its pixels from screen to screen; the panel keeps
    // its size in device-independent pixels.
    if (isWindow() && windowHandle())
        windowHandle()->resize(minimumSize());
    m_background = &windowBackground(ratio);
    for (int i = 0; i < SELECTION_COUNT; ++i)
        m_controls->selections[i]->setPicture(m_background->selectionPicture(i));
    if (m_complete)
        m_controls->can->setPixmap(artwork(findControl(Role::Can)->look.image, ratio));
    update();
}

void MachineWindow::wireControls() {
    const Controls& controls = *m_controls;
    connect(controls.moneyBack, &QPushButton::clicked, this, [this] { refund(m_state, *this); });
    for (int i = 0; i < SELECTION_COUNT; ++i) {
        connect(controls.selections[i], &PictureButton::goesDown, this, [this, i] { press(i); });
        connect(controls.selections[i], &PictureButton::comesUp, this,
                [this] { releaseSelection(m_state, *this); });
    }
    m_drag = new CoinDrag(this, controls.slot, [this](DropSource source) { drop(source); });
    m_drag->addSource(controls.can, DropSource::OtherPicture);
    for (std::size_t i = 0; i < COINS.size(); ++i)
        m_drag->addSource(controls.coins[i], COINS[i].source);
}

void MachineWindow::setFocusOrder() {
    const Controls& controls = *m_controls;
    for (int i = 1; i < SELECTION_COUNT; ++i)
        setTabOrder(controls.selections[i - 1], controls.selections[i]);
    setTabOrder(controls.selections.back(), controls.change);
    setTabOrder(controls.change, controls.moneyBack);
    controls.selections.front()->setFocus();
}

void MachineWindow::ringFocus() {
    auto* ring = new FocusRing(this);
    ring->add(m_controls->moneyBack, FocusRing::Place::Outside);
    ring->add(m_controls->change, FocusRing::Place::Inside); // black inside, the label close above
    for (PictureButton* selection : m_controls->selections)
        ring->add(selection, FocusRing::Place::Outside);
}

void MachineWindow::drop(DropSource source) {
    dropOnSlot(m_state, source);
    m_announcer->coinDropped();
}

void MachineWindow::press(int index) {
    m_announcer->pressing(index, [this, index] { pressSelection(m_state, *this, index); });
}

void MachineWindow::setDisplayText(const QString& text) {
    m_controls->display->setText(text);
    m_announcer->displayShows(text);
}

void MachineWindow::setChangeText(const QString& text) {
    m_controls->change->setText(text);
    m_announcer->changeShows(text);
}

void MachineWindow::setCanTop(float twips) {
    m_canTop = twips;
    m_controls->can->move(m_controls->can->x(), toPixels(twips));
    tellShowing(m_controls->can, m_controls->can->isSeen());
}

void MachineWindow::setDisplayTimer(int periodMs) {
    setPeriod(m_displayTimer, periodMs);
}

void MachineWindow::setCanTimer(int periodMs) {
    setPeriod(m_canTimer, periodMs);
}
