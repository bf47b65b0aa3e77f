#include "api/language_bundle.h"

#include "api/strings_store.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE declares the initialiser in the enclosing namespace: keep it global.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(zentrel_translations);
}

namespace ztl {

namespace {

QPointer<LanguageBundle> g_installed;

// A compiled catalogue of the embedded translations, loaded on its first lookup. When it cannot
// be loaded it stays absent and is not looked for again.
std::unique_ptr<QTranslator> loadCatalogue(const QString& path)
{
    LanguageBundle::ensureResources();
    auto t = std::make_unique<QTranslator>();
    if (!t->load(path))
        return nullptr;
    return t;
}

const QTranslator* englishTranslations()
{
    static const std::unique_ptr<QTranslator> translator = loadCatalogue(u":/i18n/zentrel_en.qm"_s);
    return translator.get();
}

// Qt's own texts (standard buttons, file dialog, edit menus) in Romanian: zentrel_qt_ro.ts.
const QTranslator* qtRomanianTranslations()
{
    static const std::unique_ptr<QTranslator> translator = loadCatalogue(u":/i18n/zentrel_qt_ro.qm"_s);
    return translator.get();
}

QString englishText(const char* sourceText, const char* disambiguation, int n)
{
    if (const QTranslator* en = englishTranslations())
        return en->translate(LanguageBundle::context, sourceText, disambiguation, n);
    return {};
}

} // namespace

LanguageBundle::LanguageBundle(QObject* parent) : QTranslator(parent) {}

QString LanguageBundle::translate(const char* lookupContext, const char* sourceText, const char* disambiguation,
                                  int n) const
{
    if (!sourceText)
        return {};
    if (qstrcmp(lookupContext, context) != 0) {
        // Qt's sources are its English texts; a text the catalogue lacks stays Qt's. The
        // catalogue is asked first: Qt looks up many texts it has none for (key names).
        const QTranslator* qt = qtRomanianTranslations();
        QString romanian = qt ? qt->translate(lookupContext, sourceText, disambiguation, n) : QString();
        if (romanian.isEmpty() || StringsStore::interfaceLanguageCode() != u"ro")
            return {};
        return romanian;
    }
    const QString key = QString::fromUtf8(sourceText);
    if (StringsStore::interfaceLanguageCode() != u"en")
        return key;
    const StringsStore::Table table = StringsStore::loadCached();
    if (const auto it = table.constFind(key); it != table.cend() && !it->isEmpty())
        return *it;
    const QString english = englishText(sourceText, disambiguation, n);
    return english.isEmpty() ? key : english;
}

QString LanguageBundle::builtinText(const QString& key)
{
    if (StringsStore::interfaceLanguageCode() != u"en")
        return key;
    const QByteArray source = key.toUtf8();
    const QString english = englishText(source.constData(), nullptr, -1);
    return english.isEmpty() ? key : english;
}

LanguageBundle* LanguageBundle::install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (g_installed)
        return g_installed.data();
    ensureResources();
    auto* bundle = new LanguageBundle(app);
    QCoreApplication::installTranslator(bundle);
    g_installed = bundle;
    return bundle;
}

void LanguageBundle::uninstall()
{
    if (!g_installed)
        return;
    QCoreApplication::removeTranslator(g_installed.data());
    delete g_installed.data();
}

void LanguageBundle::ensureResources()
{
    static std::once_flag once;
    std::call_once(once, initTranslationResources);
}

} // namespace ztl
