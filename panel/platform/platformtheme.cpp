// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/windowsystem.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QStringList>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformtheme.h>
#include <qpa/qplatformthemefactory_p.h>

namespace {

// Qt 6.4–6.8: no public way to ask which platform theme the toolkit loaded.
// Whether the platform theme the toolkit loaded for this session is one of
// its own that names the toolkit's default fonts ("Sans Serif" and
// "monospace"), rather than a plugin's or KDE's, which take the desktop's
// fonts from the desktop's settings. The toolkit picks its theme from a
// list of names: the one QT_QPA_PLATFORMTHEME gives, the portal's in a
// sandbox, then those the window system gives for this desktop
// (XDG_CURRENT_DESKTOP and the older session variables). The first name a
// plugin has wins; without one, the first of its own themes that can be
// made. The plugins installed matter only where a name calls for them.
bool themeNamesDefaultFonts() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    if (!integration)
        return false;
    QStringList names;
    if (const QString named = qEnvironmentVariable("QT_QPA_PLATFORMTHEME"); !named.isEmpty())
        names << named;
    // A sandbox's portal theme, told by the file Flatpak leaves (where Qt
    // 6.4 looks and where later versions do) or by Snap's variable.
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) ||
        (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
         QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") +
                           QStringLiteral("/flatpak-info"))) ||
        qEnvironmentVariableIsSet("SNAP"))
        names << QStringLiteral("xdgdesktopportal");
    names += integration->themeNames();
    const QStringList plugins =
        QPlatformThemeFactory::keys(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"));
    for (const QString& name : std::as_const(names)) {
        if (plugins.contains(name, Qt::CaseInsensitive))
            return false;
    }
    for (const QString& name : std::as_const(names)) {
        // The themes of the toolkit's that use its default fonts: the
        // generic one, GNOME's (which reads no desktop settings for them)
        // and the off-screen platform's.
        if (name == u"generic" || name == u"gnome" || name == u"offscreen")
            return true;
        // KDE's reads the fonts of the KDE session it is made for.
        if (name == u"kde" && qEnvironmentVariableIntValue("KDE_SESSION_VERSION") >= 4)
            return false;
    }
    return false; // no theme: the toolkit's fonts come from elsewhere
}

} // namespace

QString toolkitDesktopFont() {
    if (!themeNamesDefaultFonts())
        return {};
    const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    const QFont* font = theme ? theme->font(QPlatformTheme::SystemFont) : nullptr;
    return font ? font->family() : QString();
}
