// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// What a marked widget is to assistive technology, kept in a property.
enum class Part { Frame = 1, Decoration, ActionButton, Picture, Display, TitleBar };

constexpr auto PART = "panelAccessiblePart";
constexpr auto READING = "panelAccessibleReading";
constexpr auto PLACE = "panelAccessiblePlace"; // in the reading order

Part partOf(const QObject* object) {
    return static_cast<Part>(object->property(PART).toInt());
}

int placeOf(const QObject* object) {
    const QVariant place = object->property(PLACE);
    return place.isValid() ? place.toInt() : std::numeric_limits<int>::max();
}

// The action a widget offers, held by the widget as a child.
class Action : public QObject {
    Q_OBJECT

public:
    Action(QWidget* widget, QString name, std::function<void()> run)
        : QObject(widget), name(std::move(name)), run(std::move(run)) {}

    const QString name;
    const std::function<void()> run;
};

const Action* actionOf(const QWidget* widget) {
    return widget->findChild<Action*>(QString(), Qt::FindDirectChildrenOnly);
}

class FrameInterface : public QAccessibleWidget {
public:
    explicit FrameInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override {
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Pane;
    }
    QString text(QAccessible::Text which) const override {
        const QString text = QAccessibleWidget::text(which);
        return which == QAccessible::Name && text.isEmpty() ? widget()->windowTitle() : text;
    }

    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = shown();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(shown().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> shown() const {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            if (object->isWidgetType() && partOf(object) != Part::Decoration &&
                !static_cast<QWidget*>(object)->isWindow())
                children << static_cast<QWidget*>(object);
        }
        std::stable_sort(children.begin(), children.end(),
                         [](QWidget* a, QWidget* b) { return placeOf(a) < placeOf(b); });
        return children;
    }
};

class ActionInterface : public QAccessibleWidget {
public:
    explicit ActionInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget()))
            state.pressed = button->isDown();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (const Action* action = actionOf(widget()))
            names.prepend(action->name);
        return names;
    }
    void doAction(const QString& name) override {
        const Action* action = actionOf(widget());
        if (action && name == action->name)
            action->run();
        else
            QAccessibleWidget::doAction(name);
    }
};

class TitleBarInterface : public QAccessibleWidget {
public:
    explicit TitleBarInterface(QWidget* bar) : QAccessibleWidget(bar, QAccessible::TitleBar) {}

    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? widget()->window()->windowTitle()
                                          : QAccessibleWidget::text(which);
    }
};

class PictureInterface : public QAccessibleWidget {
public:
    explicit PictureInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
};

// The display: a status that a screen reader can read again at any time.
// Its name never changes; its text is what it says.
class DisplayInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DisplayInterface(QWidget* display)
        : QAccessibleWidget(display, QAccessible::StatusBar) {}

    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Value ? reading() : QAccessibleWidget::text(which);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return reading().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(reading().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString reading() const { return widget()->property(READING).toString(); }
};

QAccessibleInterface* panelInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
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
    case Part::TitleBar:
        return new TitleBarInterface(widget);
    case Part::Decoration:
        break;
    }
    return nullptr;
}

// Marks `widget` as `part`. An interface the toolkit made for it earlier
// (a widget may be asked for one while it is being built) is dropped, so
// that the next one asked for is the panel's.
void mark(QWidget* widget, Part part) {
    static const bool installed = [] {
        QAccessible::installFactory(panelInterface);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(PART, static_cast<int>(part));
    if (QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
}

} // namespace

void exposeAsFrame(QWidget* window) {
    mark(window, Part::Frame);
}

void exposeAsTitleBar(QWidget* bar) {
    mark(bar, Part::TitleBar);
}

void hideFromAssistiveTechnology(QWidget* widget) {
    mark(widget, Part::Decoration);
}

void setReadingOrder(const QList<QWidget*>& order) {
    for (int place = 0; place < order.size(); ++place)
        order[place]->setProperty(PLACE, place);
}

void offerAction(QWidget* widget, const QString& action, std::function<void()> run) {
    new Action(widget, action, std::move(run));
    mark(widget, Part::ActionButton);
}

void offerPressAction(QWidget* widget, std::function<void()> run) {
    offerAction(widget, QAccessibleActionInterface::pressAction(), std::move(run));
}

void exposeAsPicture(QWidget* widget) {
    mark(widget, Part::Picture);
}

void exposeAsDisplay(QWidget* display, const QString& reading) {
    display->setProperty(READING, reading);
    mark(display, Part::Display);
}

void announceReading(QWidget* display, const QString& reading) {
    const QString before = display->property(READING).toString();
    display->setProperty(READING, reading);
    QAccessibleTextUpdateEvent event(display, 0, before, reading);
    QAccessible::updateAccessibility(&event);
}

#include "accessibility.moc"
