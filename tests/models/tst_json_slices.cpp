// Where a long list's entries are cut in a reply's text: exactly at the commas between its
// entries, whatever the entries' strings hold and wherever they fall in the scan's blocks.
#include "models/json_slices.h"

#include <QtTest>

using namespace ztl;

namespace {

// JSON written with ' for ".
QByteArray q(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

// A text built piece by piece, noting where the list's brackets and commas land.
struct Built {
    QByteArray text;
    json::ListSpan span;
};

// An object holding, before the list, a nested value with brackets and commas of its own, then
// `count` entries whose strings hold brackets, commas, quotes and backslashes at every offset
// (an escaped quote followed by a long run without escapes too).
Built listOf(int count, QByteArray separator)
{
    Built b;
    b.text = q("{'other':[{'a':[1,2],'b':'x,]'}],'name':'list','list' :  [");
    b.span.open = b.text.size() - 1;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            b.span.commas.push_back(b.text.size() + separator.indexOf(','));
            b.text += separator;
        }
        const QByteArray filler(i % 97, 'x');
        b.text += q("{'n':") + QByteArray::number(i) + q(",'t':'") + filler + q(",]}[{\\'\\\\','k':'")
                + QByteArray(2 * (i % 5), '\\') + q("','u':[[1],{'v':']'}],'e':'") + QByteArray(i % 64, 'y')
                + "\\\"" + QByteArray(70, 'y') + q(",]'}");
    }
    b.span.close = b.text.size();
    b.text += q("],'after':{'w':']'}}");
    return b;
}

} // namespace

class TestJsonSlices : public QObject {
    Q_OBJECT

private slots:
    void commasBetweenEntries_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("separator");
        QTest::newRow("one entry") << 1 << QByteArray(",");
        QTest::newRow("many entries") << 500 << QByteArray(",");
        QTest::newRow("spaced commas") << 500 << QByteArray(" \n, \t");
    }
    void commasBetweenEntries()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, separator);
        const Built b = listOf(count, separator);
        const auto span = json::findList(b.text, "list");
        QVERIFY(span);
        QCOMPARE(span->open, b.span.open);
        QCOMPARE(span->close, b.span.close);
        QCOMPARE(span->commas, b.span.commas);
        // Every slice, however long, starts and ends at those cuts.
        const auto slices = json::cutList(*span, 1000);
        qsizetype next = 0;
        for (const json::Slice& slice : slices) {
            QCOMPARE(slice.first, next);
            QCOMPARE(slice.from, next == 0 ? span->open + 1 : span->commas[std::size_t(next - 1)] + 1);
            next += slice.count;
            QCOMPARE(slice.to, next == span->entryCount() ? span->close : span->commas[std::size_t(next - 1)]);
            QVERIFY(json::parseSlice(b.text, slice));
        }
        QCOMPARE(next, span->entryCount());
    }

    // What the parse of the whole text must decide: no list is found.
    void leftToTheWholeParse_data()
    {
        const QByteArray text = listOf(200, ",").text;
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("key twice") << QByteArray(text).replace(q("'name'"), q("'list':[],'name'"));
        QTest::newRow("a key in escapes") << QByteArray(text).replace(q("'name'"), q("'n\\u0061me'"));
        QTest::newRow("no list under the key") << QByteArray(text).replace(q("'list' :  ["), q("'list' :  {'x':["))
                                                           .replace(q("],'after'"), q("]},'after'"));
        QTest::newRow("unclosed") << text.chopped(1);
        QTest::newRow("unterminated string") << text + q("'abc");
        QTest::newRow("nested near the parser's limit")
            << QByteArray(text).replace(q("'u':"), q("'u':") + QByteArray(1001, '[') + "1" + QByteArray(1001, ']') + q(",'z':"));
    }
    void leftToTheWholeParse()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!json::findList(text, "list"));
    }
};

QTEST_GUILESS_MAIN(TestJsonSlices)
#include "tst_json_slices.moc"
