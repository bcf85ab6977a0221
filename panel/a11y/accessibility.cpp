// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/accessibility.h"

#include "panel/a11y/textpieces.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// What a marked object is to assistive technology, kept in a property.
enum class Part {
    Frame = 1,
    Decoration,
    ActionButton,
    Picture,
    Display,
    Reading,
    TextBox,
    Notification,
    NotificationLabel,
    TitleBar
};

constexpr auto PART = "panelAccessiblePart";
constexpr auto READING = "panelAccessibleReading";
constexpr auto PLACE = "panelAccessiblePlace"; // in the reading order
constexpr auto SHOWING = "panelAccessibleShowing";
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
constexpr auto MESSAGE = "panelAccessibleMessage";
constexpr int NOTIFICATIONS_KEPT = 4; // for a screen reader still reading the last ones
#endif

Part partOf(const QObject* object) {
    return static_cast<Part>(object->property(PART).toInt());
}

// A widget that was given no place sorts after those that have one.
int placeOf(const QObject* object) {
    const QVariant place = object->property(PLACE);
    return place.isValid() ? place.toInt() : std::numeric_limits<int>::max();
}

// The action a widget offers, held by the widget as a child.
class Action : public QObject {
    Q_OBJECT

public:
    Action(QWidget* widget, QString actionName, std::function<void()> perform, QString keyName)
        : QObject(widget), name(std::move(actionName)), run(std::move(perform)),
          key(std::move(keyName)) {}

    const QString name;
    const std::function<void()> run;
    const QString key;
};

// Looks at direct children only, so that an action belonging to a nested widget is not taken for
// this one's. Null when the widget offers none.
const Action* actionOf(const QWidget* widget) {
    return widget->findChild<Action*>(QString(), Qt::FindDirectChildrenOnly);
}

// What a widget is called and said to be, held by the widget as a child.
class Texts : public QObject {
    Q_OBJECT

public:
    Texts(QWidget* widget, std::function<QString()> nameOf, std::function<QString()> descriptionOf)
        : QObject(widget), name(std::move(nameOf)), description(std::move(descriptionOf)) {}

    const std::function<QString()> name;
    const std::function<QString()> description;
};

// What a frame does before a screen reader first learns its children, held
// by the frame as a child.
class ChildrenHook : public QObject {
    Q_OBJECT

public:
    ChildrenHook(QWidget* frame, std::function<void()> beforeChildren)
        : QObject(frame), run(std::move(beforeChildren)) {}

    const std::function<void()> run;
};

// The window system's window `widget` lies in, for points in window coordinates.
QWindow* windowOf(const QWidget* widget) {
    return widget ? widget->window()->windowHandle() : nullptr;
}

// Screen coordinates, which is what accessibility clients expect of a rect.
QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint()), widget->size());
}

// The text requests of a text that is read whole, answered from `content()`.
class PlainTextInterface : public QAccessibleTextInterface {
public:
    // Text that is read whole has neither selection nor caret here, so the queries answer 0 and
    // the setters do nothing. TextBoxInterface overrides them with the real ones.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // A negative end means the end of the text. For "$1.80", text(-3, -1) clamps the start to 0
    // and gives all of it, while text(4, 2) gives nothing. The max() matters there: mid() takes a
    // negative length as "the rest".
    QString text(int startOffset, int endOffset) const override {
        const QString all = content();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        endOffset = endOffset < 0 ? static_cast<int>(all.size()) : endOffset;
        return all.mid(startOffset, std::max(0, endOffset - startOffset));
    }
    // Counted in UTF-16 units, the same measure text() takes its offsets in, and not in code
    // points.
    int characterCount() const override { return static_cast<int>(content().size()); }
    void scrollToSubstring(int, int) override {}
    // One run of attributes over the whole text, so that it is read whole.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        // An empty string means no attributes; the offsets alone carry the answer.
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        // The three boundary requests differ only in their Side. textPiece() gets the caller's
        // offset pointers, and the content is fetched anew each time.
        return textPiece(content(), boundary, Side::Before, offset, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return textPiece(content(), boundary, Side::At, offset, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return textPiece(content(), boundary, Side::After, offset, startOffset, endOffset);
    }

protected:
    virtual QString content() const = 0;
};

// Qt 6.4–6.8 (no test needs it now): the toolkit tells signal links as relations.
// A widget of the panel: named and described as marked, and never a
// "controller" of the window its signals reach, which the toolkit would
// otherwise say.
class PanelWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text which) const override {
        if (const auto* texts =
                widget()->findChild<Texts*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The function itself is tested, not its result: a name function that returns an empty
            // string still counts as the answer.
            if (which == QAccessible::Name && texts->name)
                return texts->name();
            if (which == QAccessible::Description && texts->description)
                return texts->description();
        }
        return QAccessibleWidget::text(which);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        // A request for nothing but these two kinds leaves an empty mask, and is answered below
        // with an empty list without asking the base.
        match &= ~QAccessible::Relation(QAccessible::Controller | QAccessible::Controlled);
        return match ? QAccessibleWidget::relations(match)
                     : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
};

class FrameInterface : public PanelWidget {
public:
    explicit FrameInterface(QWidget* window) : PanelWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override {
        // Asked anew each time, because the same frame may stand alone as a window or sit inside
        // another widget as a pane.
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Pane;
    }
    QString text(QAccessible::Text which) const override {
        // A name given through setAccessibleTexts() wins; the window title steps in only when
        // there is none.
        const QString text = PanelWidget::text(which);
        return which == QAccessible::Name && text.isEmpty() ? widget()->windowTitle() : text;
    }

    // childCount(), child() and indexOfChild() all work from shown(), so their indexes agree as
    // long as the children, their marks and their places stay the same between calls.
    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = shown();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The widget test must come before the cast below. A notification calls the frame its
        // parent but is no widget, so it gets -1 and is not counted among the children.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(shown().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> shown() const {
        // The hook runs at every listing, not just the first, so whatever it runs must bear
        // repeating. It comes before the loop so that widgets it creates are listed too.
        if (const auto* hook =
                widget()->findChild<ChildrenHook*>(QString(), Qt::FindDirectChildrenOnly))
            hook->run();
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            // Leaves out decorations, helper objects such as Texts and Action, and child widgets
            // that are windows of their own.
            if (object->isWidgetType() && partOf(object) != Part::Decoration &&
                !static_cast<QWidget*>(object)->isWindow())
                children << static_cast<QWidget*>(object);
        }
        // Stable, so widgets without a place, which compare equal, keep their child order. Places
        // 1, none, 0, none come out as 0, 1 and then the two unplaced ones.
        std::stable_sort(children.begin(), children.end(),
                         [](QWidget* a, QWidget* b) { return placeOf(a) < placeOf(b); });
        return children;
    }
};

class ActionInterface : public PanelWidget {
public:
    explicit ActionInterface(QWidget* widget) : PanelWidget(widget, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = PanelWidget::state();
        // Only a real button has a down state; another widget that offers an action keeps the
        // state the base gives it.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget()))
            state.pressed = button->isDown();
        return state;
    }
    QString text(QAccessible::Text which) const override {
        const Action* action = actionOf(widget());
        // Without a key of its own, the request falls through to the usual texts.
        if (which == QAccessible::Accelerator && action && !action->key.isEmpty())
            return action->key;
        return PanelWidget::text(which);
    }
    QStringList actionNames() const override {
        QStringList names = PanelWidget::actionNames();
        // The panel's action goes ahead of those the base offers, which stay available.
        if (const Action* action = actionOf(widget()))
            names.prepend(action->name);
        return names;
    }
    void doAction(const QString& name) override {
        const Action* action = actionOf(widget());
        // Names other than the offered one go to the base, so the toolkit's own actions keep
        // working.
        if (action && name == action->name)
            action->run();
        else
            PanelWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        const Action* action = actionOf(widget());
        // No key gives an empty list, not a list holding an empty string, which would count as a
        // binding.
        if (action && name == action->name)
            return action->key.isEmpty() ? QStringList() : QStringList{action->key};
        return PanelWidget::keyBindingsForAction(name);
    }
};

// Derives from QAccessibleWidget directly, so texts set through setAccessibleTexts() are not
// consulted here. The name is read from the enclosing window at each request and follows its
// title.
class TitleBarInterface : public QAccessibleWidget {
public:
    explicit TitleBarInterface(QWidget* bar) : QAccessibleWidget(bar, QAccessible::TitleBar) {}

    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? widget()->window()->windowTitle()
                                          : QAccessibleWidget::text(which);
    }
};

class PictureInterface : public PanelWidget {
public:
    explicit PictureInterface(QWidget* widget) : PanelWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override {
        QAccessible::State state = PanelWidget::state();
        // Either cause is enough: the widget is hidden, or it is on screen but marked as not
        // showing. A property that was never set reads as false, and so as invisible.
        state.invisible = state.invisible || !widget()->property(SHOWING).toBool();
        return state;
    }
};

// Finds the child by the object name exposeAsDisplay() gives it; the two strings must stay the
// same. Null for a widget that was not exposed as a display.
QObject* readingOf(const QWidget* display) {
    return display->findChild<QObject*>(QStringLiteral("reading"), Qt::FindDirectChildrenOnly);
}

// The display: a status bar, named once and for all, whose one child is
// what it says.
class DisplayInterface : public PanelWidget {
public:
    explicit DisplayInterface(QWidget* display) : PanelWidget(display, QAccessible::StatusBar) {}

    QString text(QAccessible::Text which) const override {
        // The value is the same property the reading child takes its text from, so the two cannot
        // disagree.
        return which == QAccessible::Value ? widget()->property(READING).toString()
                                           : PanelWidget::text(which);
    }
    // Fixed at one, which relies on exposeAsDisplay() having created the reading before it marks
    // the display.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(readingOf(widget())) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == readingOf(widget()) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The reading covers the whole display, so each point inside belongs to it.
        return rect().contains(x, y) ? child(0) : nullptr;
    }
};

// What the display says: a text that fills it, and has no name of its own.
class ReadingInterface : public QAccessibleObject, public PlainTextInterface {
public:
    explicit ReadingInterface(QObject* reading) : QAccessibleObject(reading) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(display());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Both texts: the interface's, by kind, and the text interface's, by offsets.
    using PlainTextInterface::text;
    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Value ? content() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !display()->isVisible();
        return state;
    }
    QRect rect() const override { return globalRect(display()); }
    // The bridge takes points in window coordinates from the node's window.
    QWindow* window() const override { return windowOf(display()); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }

protected:
    QString content() const override { return display()->property(READING).toString(); }

private:
    // The cast holds because exposeAsDisplay() creates the reading with the display widget as its
    // parent.
    QWidget* display() const { return static_cast<QWidget*>(object()->parent()); }
};

// A read-only line edit: its text, caret and selection as the line edit
// has them, its pieces and attributes as for any text read whole.
class TextBoxInterface : public PanelWidget, public PlainTextInterface {
public:
    explicit TextBoxInterface(QLineEdit* box) : PanelWidget(box, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = PanelWidget::state();
        state.readOnly = box()->isReadOnly();
        state.editable = !box()->isReadOnly();
        state.selectableText = true;
        return state;
    }
    using PlainTextInterface::text; // as for the display's reading
    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Value ? box()->text() : PanelWidget::text(which);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return PanelWidget::interface_cast(type);
    }

    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *startOffset = box()->selectionStart();
            *endOffset = box()->selectionEnd();
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { box()->deselect(); }
    // Offsets outside the text are its ends; a reversed range selects the same.
    void setSelection(int, int startOffset, int endOffset) override {
        const int length = static_cast<int>(box()->text().size());
        const int start = std::clamp(startOffset, 0, length);
        const int end = endOffset < 0 ? length : std::clamp(endOffset, 0, length);
        box()->setSelection(std::min(start, end), std::abs(end - start));
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    // The text lies at the right of the box, as it is drawn.
    QRect characterRect(int offset) const override {
        const QString all = box()->text();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics(box()->font());
        const QRect inside = box()->rect().marginsRemoved(box()->textMargins());
        const int left = inside.right() - metrics.horizontalAdvance(all) +
                         metrics.horizontalAdvance(all.left(offset));
        const QRect character(left, inside.top(), metrics.horizontalAdvance(all.mid(offset, 1)),
                              inside.height());
        return character.translated(box()->mapToGlobal(QPoint()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inside = box()->mapFromGlobal(point);
        return box()->rect().contains(inside) ? box()->cursorPositionAt(inside) : -1;
    }

protected:
    // Feeds the inherited text(), characterCount() and boundary requests, which therefore see the
    // current text.
    QString content() const override { return box()->text(); }

private:
    // Holds because exposeAsTextBox(), which sets this mark, accepts nothing but a line edit.
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

// Qt 6.4–6.7: no announcement event; from 6.8 the toolkit's own, below.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Something the panel tells a screen reader once: a notification that
// appears, holding one label that says it. The notification itself has no
// name: Orca speaks a notification's name and then its labels, but shows
// only the labels in braille and keeps only them in its history, and leaves
// out a label that says what the name says.
class NotificationInterface : public QAccessibleObject {
public:
    explicit NotificationInterface(QObject* notification) : QAccessibleObject(notification) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(label()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == label() ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override { return globalRect(static_cast<QWidget*>(object()->parent())); }
    QWindow* window() const override { return windowOf(static_cast<QWidget*>(object()->parent())); }

private:
    QObject* label() const {
        return object()->findChild<QObject*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

// What a notification says: a label, its only child, over the window.
class NotificationLabelInterface : public QAccessibleObject {
public:
    explicit NotificationLabelInterface(QObject* label) : QAccessibleObject(label) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? object()->property(MESSAGE).toString() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    QRect rect() const override { return globalRect(panel()); }
    QWindow* window() const override { return windowOf(panel()); }

private:
    QWidget* panel() const { return static_cast<QWidget*>(object()->parent()->parent()); }
};
#endif

QAccessibleInterface* panelInterface(const QString&, QObject* object) {
    if (!object)
        return nullptr;
    switch (partOf(object)) {
    case Part::Reading:
        return new ReadingInterface(object);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    case Part::Notification:
        return new NotificationInterface(object);
    case Part::NotificationLabel:
        return new NotificationLabelInterface(object);
#endif
    default:
        break;
    }
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    switch (partOf(object)) {
    case Part::Frame:
        return new FrameInterface(widget);
    case Part::ActionButton:
        return new ActionInterface(widget);
    case Part::Picture:
        return new PictureInterface(widget);
    case Part::Display:
        return new DisplayInterface(widget);
    case Part::TextBox:
        return new TextBoxInterface(static_cast<QLineEdit*>(widget));
    case Part::TitleBar:
        return new TitleBarInterface(widget);
    case Part::Decoration:
    case Part::Reading:
    case Part::Notification:
    case Part::NotificationLabel:
        break;
    }
    return nullptr;
}

void installFactory() {
    // The static initialiser runs once however often this is called, so mark() and announce() can
    // both call it without registering the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(panelInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

// Qt 6.4–6.8: the toolkit keeps an object's first interface for its life.
// Marks `object` as `part`. An interface the toolkit made for it earlier
// (a widget may be asked for one while it is being built) is dropped, so
// that the next one asked for is the panel's.
void mark(QObject* object, Part part) {
    installFactory();
    if (partOf(object) == part)
        return; // marked already: its interface stays the one a screen reader knows
    // The property has to be set before an interface is asked for, since panelInterface() chooses
    // by it.
    object->setProperty(PART, static_cast<int>(part));
    // The query makes an interface if there was none, and that one is dropped as well; the next
    // request simply builds another.
    if (QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
}

} // namespace

void exposeAsFrame(QWidget* window, std::function<void()> beforeChildren) {
    mark(window, Part::Frame);
    // The window owns the hook, and shown() finds it among the window's children. An empty
    // function adds none.
    if (beforeChildren)
        new ChildrenHook(window, std::move(beforeChildren));
}

void makeUntold(const std::function<void()>& make) {
    // Installing a handler returns the one it replaces. While make() runs, updates go to a handler
    // that ignores them; afterwards the former one is back, which also lets calls nest.
    const QAccessible::UpdateHandler told =
        QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    make();
    QAccessible::installUpdateHandler(told);
}

void exposeAsTitleBar(QWidget* bar) {
    mark(bar, Part::TitleBar);
}

void hideFromAssistiveTechnology(QWidget* widget) {
    // The mark works through the frame that holds the widget: its shown() passes over the widget,
    // and with it whatever lies inside.
    mark(widget, Part::Decoration);
}

void setReadingOrder(const QList<QWidget*>& order) {
    // Just the widgets in the list get a place; one left out of it keeps the place it had, or
    // none.
    for (int place = 0; place < order.size(); ++place)
        order[place]->setProperty(PLACE, place);
}

void setAccessibleTexts(QWidget* widget, std::function<QString()> name,
                        std::function<QString()> description) {
    // Not a leak: the constructor hands the object to the widget, which deletes it with its other
    // children.
    new Texts(widget, std::move(name), std::move(description));
}

void offerAction(QWidget* widget, const QString& action, std::function<void()> run,
                 const QString& key) {
    // Created before the mark, so that an interface made for the new part finds its action from
    // the start.
    new Action(widget, action, std::move(run), key);
    mark(widget, Part::ActionButton);
}

void offerPressAction(QWidget* widget, std::function<void()> run) {
    // Uses the toolkit's standard name for pressing, which assistive technology already knows.
    offerAction(widget, QAccessibleActionInterface::pressAction(), std::move(run));
}

void exposeAsPicture(QWidget* widget, bool showing) {
    mark(widget, Part::Picture);
    // Set without an event: this is the starting state, against which tellShowing() measures later
    // changes.
    widget->setProperty(SHOWING, showing); // as a screen reader finds it
}

void tellShowing(QWidget* picture, bool showing) {
    // Repeats are not told. The isValid() test is needed because a property never set reads as
    // false, so a first "hidden" would otherwise pass for a repeat.
    if (picture->property(SHOWING).isValid() && picture->property(SHOWING).toBool() == showing)
        return;
    // Set before the event goes out, because a screen reader may answer it at once by asking for
    // the state.
    picture->setProperty(SHOWING, showing);
    QAccessibleEvent event(picture, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

void exposeAsDisplay(QWidget* display, const QString& reading) {
    // The text is in place before either object is marked, so no interface of the panel's starts
    // out empty.
    display->setProperty(READING, reading);
    auto* text = new QObject(display);
    // readingOf() searches for exactly this name.
    text->setObjectName(QStringLiteral("reading"));
    mark(text, Part::Reading);
    mark(display, Part::Display);
}

void announceReading(QWidget* display, const QString& reading) {
    // Taken before the property is overwritten, since the event carries both texts.
    const QString before = display->property(READING).toString();
    display->setProperty(READING, reading);
    // Reported as the whole text replaced from offset 0: going from "$1.80" to "$2.00" removes all
    // of the first and inserts all of the second. The event is about the reading child, so
    // exposeAsDisplay() must have run.
    QAccessibleTextUpdateEvent event(readingOf(display), 0, before, reading);
    QAccessible::updateAccessibility(&event);
}

void exposeAsTextBox(QLineEdit* box) {
    mark(box, Part::TextBox);
}

void announce(QWidget* window, const QString& message) {
    if (!QAccessible::isActive()) // no one to tell
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Told by the top-level window: under a title frame of the program's own
    // the panel is a mere panel, and Orca 48 keeps one event of a kind from a
    // panel in a tenth of a second, so the sale after the price went unheard;
    // what a window tells it always takes.
    QAccessibleAnnouncementEvent event(window->window(), message);
    QAccessible::updateAccessibility(&event);
#else
    installFactory();
    // A new notification each time: a screen reader asks each one for what
    // it says once, and would not ask a changed one again.
    auto* notification = new QObject(window);
    notification->setProperty(PART, static_cast<int>(Part::Notification));
    auto* label = new QObject(notification);
    label->setProperty(MESSAGE, message);
    label->setProperty(PART, static_cast<int>(Part::NotificationLabel));
    QList<QObject*> earlier;
    for (QObject* child : window->children()) {
        if (child != notification && partOf(child) == Part::Notification)
            earlier << child;
    }
    while (earlier.size() >= NOTIFICATIONS_KEPT)
        delete earlier.takeFirst();
    QAccessibleEvent event(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
#endif
}

#include "accessibility.moc"
