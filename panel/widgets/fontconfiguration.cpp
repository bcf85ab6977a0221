// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/widgets/fontconfiguration.h"

#include "core/currency.h"
#include "panel/widgets/fonts.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

// Where Debian's packages install the faces the panel asks for and the
// desktop's default face: fonts-liberation2, fonts-liberation,
// fonts-croscore, ttf-mscorefonts-installer, fonts-noto-core and
// fonts-dejavu-core. Faces of the same families elsewhere on the system
// come only from the folders the user and the machine's administrator keep.
constexpr const char* DEBIAN_FOLDERS[] = {
    "/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/croscore",    "/usr/share/fonts/truetype/msttcorefonts",
    "/usr/share/fonts/truetype/noto",        "/usr/share/fonts/truetype/dejavu",
};

// The faces Debian's rules give the toolkit's default font, "Sans Serif",
// which tooltips, the change box's menu and the Wayland title bar show.
const QStringList DESKTOP_FAMILIES = {"Noto Sans", "DejaVu Sans"};
constexpr const char* DESKTOP_FONT = "Sans Serif";

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Whether the user or the machine chose fonts of their own: an environment
// that names a configuration, rules of their own, a platform theme or a
// desktop that may name the desktop's font. The system's configuration is
// theirs to keep.
bool configurationChosen(const QString& systemFolder) {
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        if (qEnvironmentVariableIsSet(variable))
            return true;
    }
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return true;
    // The toolkit's theme for KDE takes the desktop's font from its settings.
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP")
            .contains(QStringLiteral("KDE"), Qt::CaseInsensitive))
        return true;
    const QString home = QDir::homePath();
    const QString config = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
                               ? home + QStringLiteral("/.config")
                               : qEnvironmentVariable("XDG_CONFIG_HOME");
    const QStringList ownRules = {
        config + QStringLiteral("/fontconfig/fonts.conf"),
        config + QStringLiteral("/fontconfig/conf.d"),
        home + QStringLiteral("/.fonts.conf"),
        home + QStringLiteral("/.fonts.conf.d"),
        systemFolder + QStringLiteral("/local.conf"),
    };
    for (const QString& path : ownRules) {
        if (QFileInfo::exists(path))
            return true;
    }
    const QDir themes(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                      QStringLiteral("/platformthemes"));
    return !themes.entryList(QDir::Files).isEmpty();
}

// The configuration: the system's rules and caches, the folders above and
// those the user and the administrator keep, and of all their faces only
// those of the families the panel or the desktop's font may take.
QByteArray configurationText(const QString& systemFolder) {
    QStringList families = fontFamilies(FontFace::Sans) + fontFamilies(FontFace::Mono);
    families += DESKTOP_FAMILIES;
    families.removeDuplicates();
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n");
    for (const char* folder : DEBIAN_FOLDERS)
        text += QStringLiteral("<dir>%1</dir>\n").arg(QLatin1StringView(folder));
    text += QStringLiteral("<dir>/usr/local/share/fonts</dir>\n"
                           "<dir prefix=\"xdg\">fonts</dir>\n"
                           "<dir>~/.fonts</dir>\n"
                           "<cachedir>/var/cache/fontconfig</cachedir>\n"
                           "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
                           "<cachedir>~/.fontconfig</cachedir>\n");
    text += QStringLiteral("<include ignore_missing=\"yes\">%1/conf.d</include>\n")
                .arg(systemFolder.toHtmlEscaped());
    text += QStringLiteral("<selectfont>\n<rejectfont><pattern/></rejectfont>\n<acceptfont>\n");
    for (const QString& family : families) {
        text += QStringLiteral("<pattern><patelt name=\"family\"><string>%1</string></patelt>"
                               "</pattern>\n")
                    .arg(family.toHtmlEscaped());
    }
    text += QStringLiteral("</acceptfont>\n</selectfont>\n</fontconfig>\n");
    return text.toUtf8();
}

// The face `config` gives a request for `family` in bold, as the toolkit
// asks for it, or null.
Pattern boldMatch(FcConfig* config, const QString& family) {
    Pattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.data()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(config, pattern.get(), &result));
}

QString familyOf(const FcPattern* face) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(face, FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

// Whether the first of `face`'s families that `config` has draws every
// character of `text` itself, as the panel's fonts then ask for that
// family alone.
bool firstFamilyDraws(FcConfig* config, FontFace face, const QString& text) {
    for (const QString& family : fontFamilies(face)) {
        const Pattern match = boldMatch(config, family);
        if (!match || familyOf(match.get()).compare(family, Qt::CaseInsensitive) != 0)
            continue; // not there: the panel takes the next
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &characters) != FcResultMatch)
            return false;
        for (const char32_t character : text.toUcs4()) {
            if (!FcCharSetHasChar(characters, character))
                return false;
        }
        return true;
    }
    return false;
}

// Whether `text` may be within the panel's faces at all: letters of the
// Latin, Greek and Cyrillic alphabets, punctuation and currency signs. Other
// scripts' digits and signs need other faces; they are told by this alone,
// without a configuration read in vain.
bool withinPanelScripts(const QString& text) {
    for (const char32_t character : text.toUcs4()) {
        if (character > 0x04ff && (character < 0x2000 || character > 0x20cf))
            return false;
    }
    return true;
}

// What the panel writes: amounts in the fixed-pitch face, and plain ASCII in
// both (the display's messages, the captions).
QString ascii() {
    QString text;
    for (char16_t c = u' '; c <= u'~'; ++c)
        text += QChar(c);
    return text;
}

} // namespace

bool usePanelFontConfiguration() {
    const QString amounts = formatCurrency(1234567.89) + formatCurrency(0.0);
    if (!withinPanelScripts(amounts))
        return false;
    Config config(FcConfigCreate());
    if (!config)
        return false;
    // The system's configuration file, as fontconfig would read it.
    FcChar8* systemFile = FcConfigGetFilename(config.get(), nullptr);
    if (!systemFile)
        return false;
    const QString systemFolder =
        QFileInfo(QString::fromLocal8Bit(reinterpret_cast<const char*>(systemFile))).path();
    FcStrFree(systemFile);
    if (configurationChosen(systemFolder))
        return false;

    const QByteArray text = configurationText(systemFolder);
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(text.data()),
                                        FcFalse) ||
        !FcConfigBuildFonts(config.get()))
        return false;

    if (!firstFamilyDraws(config.get(), FontFace::Mono, ascii() + amounts) ||
        !firstFamilyDraws(config.get(), FontFace::Sans, ascii()))
        return false;
    // The desktop's font must be one of Debian's faces above: the same rules
    // over every installed face then choose it too.
    const Pattern desktop = boldMatch(config.get(), QString::fromLatin1(DESKTOP_FONT));
    if (!desktop || !DESKTOP_FAMILIES.contains(familyOf(desktop.get())))
        return false;

    return FcConfigSetCurrent(config.get()); // fontconfig holds it from now on
}
