/*
 * Checks two conversions to int, one from text and one from double, with tables of inputs and
 * expected results. Qt Test runs each test once per row of its _data method, and the columns are
 * fetched by name, so names and types must match on both sides. For text, the optional-returning
 * reader and the throwing one must agree on every row. For rounding, each value is tried again
 * under other floating-point modes.
 */
#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "platform/Rounding.h"

#include <QTest>
#include <cfenv>

class TestIntegerText : public QObject {
    Q_OBJECT

private slots:
    void readsIntegerText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Compared only when valid is true, so the 0 in the rejected rows is a filler.
        QTest::addColumn<int>("value");

        QTest::newRow("digits") << "42" << true << 42;
        QTest::newRow("leading zeros") << "07" << true << 7;
        QTest::newRow("leading blanks") << "   12" << true << 12;
        QTest::newRow("leading tab") << "\t12" << true << 12;
        QTest::newRow("plus") << "+5" << true << 5;
        QTest::newRow("minus") << "-5" << true << -5;
        QTest::newRow("blank then sign") << "  -3" << true << -3;
        QTest::newRow("dollar hex") << "$1F" << true << 31;
        QTest::newRow("x hex") << "x1f" << true << 31;
        QTest::newRow("X hex") << "X10" << true << 16;
        QTest::newRow("0x hex") << "0x10" << true << 16;
        QTest::newRow("0X hex") << "0XfF" << true << 255;
        QTest::newRow("negative hex") << "-$10" << true << -16;
        // Hex gives the 32-bit pattern, not a magnitude: eight F read as -1, and $80000000 as the
        // lowest int.
        QTest::newRow("eight F") << "$FFFFFFFF" << true << -1;
        QTest::newRow("hex high bit") << "$80000000" << true << int(0x80000000u);
        // Nine digits pass here because leading zeros add nothing; $1FFFFFFFF below also has nine
        // but needs 33 bits.
        QTest::newRow("leading zero hex digits") << "$000000001" << true << 1;
        QTest::newRow("int max") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit in an int before the minus is
        // applied.
        QTest::newRow("int min") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("zero") << "0" << true << 0;

        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "   " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("prefix only") << "$" << false << 0;
        QTest::newRow("0x only") << "0x" << false << 0;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("trailing letters") << "12a" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("double sign") << "+-1" << false << 0;
        QTest::newRow("decimal point") << "1.5" << false << 0;
        // One past the int maximum: decimal text is held to the signed range, unlike hex.
        QTest::newRow("decimal overflow") << "2147483648" << false << 0;
        QTest::newRow("negative overflow") << "-2147483649" << false << 0;
        QTest::newRow("nine hex digits") << "$1FFFFFFFF" << false << 0;
        QTest::newRow("bad hex digit") << "$1G" << false << 0;
        QTest::newRow("non-breaking space") << "\u00A012" << false << 0;
    }

    void readsIntegerText() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);

        const auto read = integerFromText(text);
        QCOMPARE(read.has_value(), valid);
        if (valid) {
            QCOMPARE(*read, value);
            QCOMPARE(requireInteger(text), value);
        } else {
            try {
                requireInteger(text);
                QFAIL("no exception");
            } catch (const ConversionError& e) {
                // The message must quote the rejected text unchanged, blanks included.
                QVERIFY2(e.message().contains(QStringLiteral("« %1 »").arg(text)), qPrintable(e.message()));
            }
        }
    }

    void roundsHalvesToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        // Exactly between 12 and 13, so the even 12 wins, while 12.500001 below is past the half
        // and gives 13.
        QTest::newRow("12.5") << 12.5 << 12;
        QTest::newRow("607.5") << 607.5 << 608;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("12.500001") << 12.500001 << 13;
        QTest::newRow("87.4999") << 87.4999 << 87;
    }

    void roundsHalvesToEven() {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
        // The same whatever rounding mode the floating-point unit was left in.
        for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
            std::fesetround(mode);
            const int inMode = roundHalfEven(value);
            // Restored before the comparison, since a failing QCOMPARE leaves the function and
            // would carry the mode into later rows.
            std::fesetround(FE_TONEAREST);
            QCOMPARE(inMode, rounded);
        }
    }
};

QTEST_GUILESS_MAIN(TestIntegerText)
#include "TestIntegerText.moc"
