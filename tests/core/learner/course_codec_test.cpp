/*
 * Tests encodeCourse and decodeCourse on byte strings built by hand with the little-endian Bytes
 * helper. A current file holds a 32-bit record count and then the 32-bit marker 123456; the older
 * layout has no marker. Each record follows with three 32-bit fields (kind, learned count, state)
 * and two texts, each either unset (a 16-bit 0) or set (16-bit 1, 32-bit byte count, 32-bit lower
 * bound 0, the UTF-16 bytes). In these rows decoding fails only when the count is missing or
 * negative. Otherwise complete records are kept, whole turns false with a problem text on any cut
 * or bad field, and bytes after the announced records are ignored.
 */
#include "core/learner/course_codec.h"

#include <QtEndian>
#include <QtTest>

using namespace lirra;

namespace {

// Little-endian byte builder for hand-made files.
struct Bytes {
    QByteArray data;
    Bytes &i16(qint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); return *this; }
    Bytes &i32(qint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); return *this; }
    Bytes &raw(const QByteArray &b) { data.append(b); return *this; }
    // A set text costs ten bytes of header before its bytes, which are appended as given.
    Bytes &text(const QByteArray &utf16) { return i16(1).i32(qint32(utf16.size())).i32(0).raw(utf16); }
    // An unset text is just the 16-bit 0, two bytes.
    Bytes &unset() { return i16(0); }
};

// Field order matches CourseRecord: kind, learned count, state, label, body.
CourseRecord record(qint32 kind, qint32 learned, qint32 state, std::optional<QByteArray> label,
                    std::optional<QByteArray> body)
{
    return {kind, learned, state, std::move(label), std::move(body)};
}

// "Hi" as UTF-16LE, four bytes.
const QByteArray Hi("H\0i\0", 4);

} // namespace

class CourseCodecTest : public QObject {
    Q_OBJECT
private slots:
    void encodesExactBytesAndKeepsUnsetApartFromEmpty()
    {
        const QList<CourseRecord> records{record(0, 7, 13189, Hi, std::nullopt),
                                          record(1, 2, 1, QByteArray(), Hi)};
        const QByteArray expected = Bytes()
                                        .i32(2).i32(123456)
                                        .i32(0).i32(7).i32(13189).text(Hi).unset()
                                        .i32(1).i32(2).i32(1).text(QByteArray()).text(Hi)
                                        .data;
        QCOMPARE(encodeCourse(records), expected);
        // An empty text that was set takes ten bytes: dims 1, count 0, lower bound 0.
        QCOMPARE(expected.mid(8 + 12 + 14 + 2 + 12, 10), Bytes().i16(1).i32(0).i32(0).data);

        CourseDecoding decoded;
        QVERIFY(decodeCourse(expected, &decoded, nullptr));
        // The marker after the count marks the current layout.
        QCOMPARE(decoded.layout, CourseLayout::Current);
        QVERIFY(decoded.whole);
        QCOMPARE(decoded.records, records);
        QVERIFY(!decoded.records[0].body.has_value());
        // A set but empty label decodes as an empty array, not as nullopt, so it re-encodes to the
        // same ten bytes.
        QVERIFY(decoded.records[1].label.has_value() && decoded.records[1].label->isEmpty());
        QCOMPARE(encodeCourse(decoded.records), expected);
    }

    void readsTheOlderLayout()
    {
        // The count is followed directly by the first record, with no marker.
        const QByteArray older = Bytes().i32(2)
                                     .i32(0).i32(3).i32(5).text(Hi).unset()
                                     .i32(1).i32(1).i32(0).unset().text(Hi)
                                     .data;
        CourseDecoding decoded;
        QVERIFY(decodeCourse(older, &decoded, nullptr));
        QCOMPARE(decoded.layout, CourseLayout::Older);
        QVERIFY(decoded.whole);
        QCOMPARE(decoded.records, (QList<CourseRecord>{record(0, 3, 5, Hi, std::nullopt),
                                                        record(1, 1, 0, std::nullopt, Hi)}));
        // The upgrade puts the marker after the count and leaves every record byte as it was.
        QCOMPARE(encodeCourse(decoded.records), older.left(4) + Bytes().i32(123456).data + older.mid(4));
    }

    void readsWhatIsThere_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("whole");

        const QByteArray one = Bytes().i32(1).i32(0).i32(0).unset().text(Hi).data;
        QTest::newRow("empty file") << QByteArray() << false << 0 << false;
        // Three bytes cannot hold the count, so decoding fails.
        QTest::newRow("three bytes") << QByteArray(3, '\0') << false << 0 << false;
        // A negative count fails even with the marker present.
        QTest::newRow("negative count") << Bytes().i32(-1).i32(123456).data << false << 0 << false;
        // A count of 0 with nothing after it is a whole, empty course.
        QTest::newRow("four bytes, no records") << Bytes().i32(0).data << true << 0 << true;
        // The count promises five records, but none follow: it decodes, yet not whole.
        QTest::newRow("four bytes announcing five") << Bytes().i32(5).data << true << 0 << false;
        QTest::newRow("marker only") << Bytes().i32(0).i32(123456).data << true << 0 << true;
        // A huge count with one record behind it yields that record and then stops at the end of
        // the bytes.
        QTest::newRow("count far beyond the bytes")
            << Bytes().i32(0x7fffffff).i32(123456).raw(one).data << true << 1 << false;
        QTest::newRow("fewer records than announced")
            << Bytes().i32(3).i32(123456).raw(one).raw(one).data << true << 2 << false;
        // The second record's label claims 1000 bytes while only 4 follow, so just the first
        // record is kept.
        QTest::newRow("text count past the end")
            << Bytes().i32(2).i32(123456).raw(one).i32(1).i32(0).i32(1).i16(1).i32(1000).i32(0).raw(Hi).data
            << true << 1 << false;
        QTest::newRow("negative text count")
            << Bytes().i32(1).i32(123456).i32(1).i32(0).i32(1).i16(1).i32(-2).i32(0).raw(Hi).data
            << true << 0 << false;
        // Only one dimension is accepted, so the record is dropped.
        QTest::newRow("two dimensions")
            << Bytes().i32(1).i32(123456).i32(1).i32(0).i32(1).i16(2).i32(4).i32(0).raw(Hi).unset().data
            << true << 0 << false;
        // Only lower bound 0 is accepted.
        QTest::newRow("lower bound 1")
            << Bytes().i32(1).i32(123456).i32(1).i32(0).i32(1).i16(1).i32(4).i32(1).raw(Hi).unset().data
            << true << 0 << false;
        QTest::newRow("record cut inside its fields")
            << Bytes().i32(1).i32(123456).i32(1).i32(0).data << true << 0 << false;
        // Extra bytes after the announced record leave the decode whole.
        QTest::newRow("stale bytes after the last record")
            << Bytes().i32(1).i32(123456).raw(one).raw(QByteArray(37, 'x')).data << true << 1 << true;
    }

    void readsWhatIsThere()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodes);
        QFETCH(int, records);
        QFETCH(bool, whole);
        CourseDecoding decoded;
        // Seeding -77 shows that a failed decode leaves the output untouched.
        decoded.announcedCount = -77;
        QString error;
        QCOMPARE(decodeCourse(bytes, &decoded, &error), decodes);
        if (!decodes) {
            QVERIFY(!error.isEmpty());
            QCOMPARE(decoded.announcedCount, -77); // untouched
            return;
        }
        QCOMPARE(decoded.records.size(), records);
        QCOMPARE(decoded.whole, whole);
        // problem is filled exactly when the decode is not whole.
        QCOMPARE(decoded.problem.isEmpty(), whole);
    }
};

QTEST_GUILESS_MAIN(CourseCodecTest)
#include "course_codec_test.moc"
