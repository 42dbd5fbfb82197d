// Memory for large pictures: taken whole and ready (every page there before the first write), exactly the
// size asked for, and given back to the system.

#include "platform/Memory.h"

#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

const std::size_t kPage = std::size_t(::sysconf(_SC_PAGESIZE));

std::size_t Pages(std::size_t bytes) {
    return (bytes + kPage - 1) / kPage;
}

// How many of the pages of the range the system holds in memory; -1 when the range is not mapped.
long ResidentPages(void* memory, std::size_t bytes) {
    std::vector<unsigned char> resident(Pages(bytes));
    if (::mincore(memory, bytes, resident.data()) != 0)
        return errno == ENOMEM ? -1 : -2;
    long count = 0;
    for (unsigned char page : resident)
        count += page & 1;
    return count;
}

} // namespace

class TestMemory : public QObject {
    Q_OBJECT

private slots:
    void pictureMemoryIsReadyAndGivenBack_data() {
        QTest::addColumn<qulonglong>("bytes");
        QTest::newRow("a megabyte") << qulonglong(1024 * 1024);
        QTest::newRow("a board of 1004 x 686") << qulonglong(1004 * 686 * 4);
        QTest::newRow("two large pages") << qulonglong(4 * 1024 * 1024);
        QTest::newRow("a 4K screen") << qulonglong(3840 * 2160 * 4);
    }
    void pictureMemoryIsReadyAndGivenBack() {
        QFETCH(qulonglong, bytes);
        void* memory = TakePictureMemory(bytes);
        QVERIFY(memory);
        QCOMPARE(ResidentPages(memory, bytes), long(Pages(bytes)));
        // Writable from the first byte to the last, and the byte after the last page is not ours.
        auto* first = static_cast<unsigned char*>(memory);
        std::memset(first, 0x5A, bytes);
        QCOMPARE(first[bytes - 1], 0x5A);
        QCOMPARE(ResidentPages(first + Pages(bytes) * kPage, kPage), -1L);
        GiveBackPictureMemory(memory, bytes);
        QCOMPARE(ResidentPages(memory, bytes), -1L);
    }

    void smallPicturesUseTheHeap() {
        QVERIFY(!TakePictureMemory(1024 * 1024 - 1));
        QVERIFY(!TakePictureMemory(800 * 4));
    }
};

QTEST_APPLESS_MAIN(TestMemory)
#include "TestMemory.moc"
