// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// A platform theme plugin of the tests' own, as a desktop's would be: its
// key is "vm-test-theme", and it names a desktop font of its choosing.
#include <QFont>
#include <qpa/qplatformtheme.h>
#include <qpa/qplatformthemeplugin.h>

namespace {

class TestTheme : public QPlatformTheme {
public:
    const QFont* font(Font type) const override {
        static const QFont desktop(QStringLiteral("DejaVu Serif"), 10);
        return type == SystemFont ? &desktop : nullptr;
    }
};

} // namespace

class TestThemePlugin : public QPlatformThemePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformThemeFactoryInterface_iid FILE "themeplugin.json")

public:
    QPlatformTheme* create(const QString& key, const QStringList&) override {
        return key.compare(QLatin1StringView("vm-test-theme"), Qt::CaseInsensitive) == 0
                   ? new TestTheme
                   : nullptr;
    }
};

#include "themeplugin.moc"
