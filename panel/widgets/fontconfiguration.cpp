// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/widgets/fontconfiguration.h"

#include "core/currency.h"
#include "panel/platform/windowsystem.h"
#include "panel/widgets/fonts.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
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
// which tooltips, the change box's menu and the Wayland title bar show,
// where the user's language needs no other.
const QStringList DESKTOP_FAMILIES = {"Noto Sans", "DejaVu Sans"};

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Whether the user or the machine chose fonts of their own: an environment
// that names a configuration, or rules of their own. The system's
// configuration is theirs to keep.
bool configurationChosen(const QString& systemFolder) {
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        if (qEnvironmentVariableIsSet(variable))
            return true;
    }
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
    return false;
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

// A request for `family` at `weight` as the toolkit makes it, with
// `config`'s rules: fontconfig adds the user's language from the locale,
// which decides among the faces the rules prefer.
Pattern request(FcConfig* config, const QString& family, int weight) {
    Pattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.data()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The face `config` gives a request for `family` at `weight`, or null.
Pattern match(FcConfig* config, const QString& family, int weight = FC_WEIGHT_BOLD) {
    const Pattern pattern = request(config, family, weight);
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(config, pattern.get(), &result));
}

// The face `config`'s rules give a request for `family` at `weight` among
// `faces`, or null.
Pattern matchAmong(FcConfig* config, FcFontSet* faces, const QString& family, int weight) {
    if (!faces)
        return {};
    const Pattern pattern = request(config, family, weight);
    FcFontSet* sets[] = {faces};
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontSetMatch(config, sets, 1, pattern.get(), &result));
}

// Every face of the folders the system's configuration reads (the whole of
// /usr/share/fonts, and the folders of `own`, which holds the others),
// read from their caches alone, without the system's rules: the system's
// faces and, where its rules reject some (bitmap faces), more. Far cheaper
// to read than the system's configuration, whose rules `own` holds already.
Config everyFace(FcConfig* own) {
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                  "<dir>/usr/share/fonts</dir>\n");
    FcStrList* folders = FcConfigGetConfigDirs(own);
    while (FcChar8* folder = FcStrListNext(folders)) {
        text += QStringLiteral("<dir>%1</dir>\n")
                    .arg(QString::fromUtf8(reinterpret_cast<const char*>(folder)).toHtmlEscaped());
    }
    FcStrListDone(folders);
    text += QStringLiteral("<cachedir>/var/cache/fontconfig</cachedir>\n"
                           "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
                           "<cachedir>~/.fontconfig</cachedir>\n</fontconfig>\n");
    Config faces(FcConfigCreate());
    const QByteArray utf8 = text.toUtf8();
    if (!faces ||
        !FcConfigParseAndLoadFromMemory(faces.get(), reinterpret_cast<const FcChar8*>(utf8.data()),
                                        FcFalse) ||
        !FcConfigBuildFonts(faces.get()))
        return {};
    return faces;
}

// Whether `a` and `b` are the same face of the same file.
bool sameFace(const FcPattern* a, const FcPattern* b) {
    FcChar8* fileA = nullptr;
    FcChar8* fileB = nullptr;
    int indexA = 0; // stays 0 where a pattern has none
    int indexB = 0;
    FcPatternGetInteger(a, FC_INDEX, 0, &indexA);
    FcPatternGetInteger(b, FC_INDEX, 0, &indexB);
    return FcPatternGetString(a, FC_FILE, 0, &fileA) == FcResultMatch &&
           FcPatternGetString(b, FC_FILE, 0, &fileB) == FcResultMatch &&
           FcStrCmp(fileA, fileB) == 0 && indexA == indexB;
}

// Whether the desktop's `family`, regular and bold, comes out as the same
// face under `own` as under the system's configuration, for this user's
// language. The system's rules are `own`'s; among every face the system
// has (`faces`, a few more than the system's configuration admits), the one
// they choose, where `own` admits it, is the system's choice too. A face
// for the user's language that `own` does not admit (Droid Sans Fallback
// for Japanese, Lexi Gulim for Korean) wins there and tells them apart.
bool desktopFontSame(FcConfig* own, FcConfig* faces, const QString& family) {
    FcFontSet* all = FcConfigGetFonts(faces, FcSetSystem);
    for (const int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
        const Pattern ours = match(own, family, weight);
        const Pattern theirs = matchAmong(own, all, family, weight);
        if (!ours || !theirs || !sameFace(ours.get(), theirs.get()))
            return false;
    }
    return true;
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
        const Pattern found = match(config, family);
        if (!found || familyOf(found.get()).compare(family, Qt::CaseInsensitive) != 0)
            continue; // not there: the panel takes the next
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &characters) != FcResultMatch)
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
    const QString desktopFont = toolkitDesktopFont();
    if (desktopFont.isEmpty())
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
    // The desktop's font must come out as the system's configuration has it
    // for this user's language, told from the caches (no folder is scanned
    // where they are current).
    const Config faces = everyFace(config.get());
    if (!faces || !desktopFontSame(config.get(), faces.get(), desktopFont))
        return false;
    return FcConfigSetCurrent(config.get()); // fontconfig holds it from now on
}
