#pragma once

#include <QString>
#include <QTranslator>

namespace ztl {

// The translator that answers every interface text lookup (context "Zentrel", as
// ztl::localized asks). The language is decided again at each lookup
// (StringsStore::interfaceLanguageCode): in Romanian the source text is the text and the server table
// is not read; in English the server-provided text wins, then the built-in English translation
// (resources/translations/zentrel_en.ts), then the source text. Qt's own contexts (QPlatformTheme,
// QFileDialog, QLineEdit, ...) are answered in Romanian from resources/translations/zentrel_qt_ro.ts;
// in English, and for texts that catalogue lacks, the lookup gets a null text, so that Qt asks its
// other translators or keeps its English source. Safe to call from any thread.
class LanguageBundle : public QTranslator {
    Q_OBJECT
public:
    static constexpr char context[] = "Zentrel";

    explicit LanguageBundle(QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // The key's text without the server table: its English translation in English (when it
    // has one), the key itself otherwise.
    static QString builtinText(const QString& key);

    // Installs one bundle on the QCoreApplication (again: the one already installed) and
    // returns it; nullptr without an application. Main thread only.
    static LanguageBundle* install();
    static void uninstall();

    // Registers the embedded translations. The library is static: this pulls their resource
    // into every program that uses the bundle. install() calls it.
    static void ensureResources();
};

} // namespace ztl
