/*
 * Compares the system report for an invented computer with its exact text, then checks the real
 * computer's record, the naming of processors and the formatting of byte sizes. The report goes
 * out through the log, so a log_capture_t has to be alive before it is written. The invented
 * record picks values whose printed form shows how they are decoded, cut or left out.
 */
#include "foundation/system/system_report.h"

#include "foundation/support/log_capture.h"
#include "foundation/system/byte_size.h"
#include "foundation/system/processor_text.h"

#include <gmock/gmock.h>

TEST(SystemReport, DescribesAComputer) {
    // Signature 0x1fa2 reads from the right as stepping 2, model a, family f and type 1. The
    // feature bits include both AVX and AVX2, and both the plain and AMD's MMX; the report names
    // just the stronger of each pair. Frequency counts in units of 10 kHz, so 360012 is 3.60GHz.
    // The logical threads printed are processors, 8, not logical_processors.
    SystemInfoRecord record{.processor = os::processor_id_t{.vendor = "AuthenticAMD",
                                                            .signature = 0x1fa2,
                                                            .basic_features = 1 << 0 | 1 << 23 | 1 << 26,
                                                            .basic_features_2 = 1 << 9 | 1 << 28,
                                                            .structured_features = 1 << 3 | 1 << 5,
                                                            .extended_features = 1 << 22 | 1 << 29,
                                                            .extended_features_2 = 1 << 6},
                            .processor_name = "Some CPU",
                            .frequency = 360012,
                            .logical_processors = 1,
                            .physical_cores = 4,
                            .processors = 8,
                            .operating_system = u"Some OS",
                            .user_language = u"German",
                            .memory = {.total_physical = 17112760320}};
    // Slots count drive letters from A, so 2 is C and 4 is E. The sizes are 3 << 20 bytes, printed
    // as 3.00MB, and 2048, printed as 2KB.
    record.drives[2] = {os::drive_type_t::fixed, u"/", u"ext4", 3 << 20, 2048, true, true, false};
    record.drives[4] = {os::drive_type_t::removable, u"/media/stick"};

    test::log_capture_t log;
    write_system_report(record);
    // Memory shows that sizes are cut, not rounded: 17112760320 / 2^30 is 15.9375 and prints as
    // 15.93GB.
    EXPECT_EQ(log.take(), "\n[Information]\n"
                          "CPU Vendor:      AuthenticAMD\n"
                          "CPU Feature:     FPU MMX(AMD) SSE4A AVX2 BMI1 AMD64 \n"
                          "CPU ID:          Type:01 Family:0f Model:0a Stepping:02\n"
                          "CPU Detected:    Some CPU\n"
                          "CPU Frequency:   3.60GHz\n"
                          "CPU Number of    Physical cores:     4\n"
                          "                 Logical threads:    8\n"
                          "OS:              Some OS\n"
                          "User Language:   German\n"
                          "Memory:          15.93GB\n"
                          "Drive List:      / HDD ext4 3.00MB(free: 2KB), system, temporary\n"
                          "                 /media/stick Removable\n");
}

TEST(SystemReport, LooksAtThisComputerOnce) {
    test::log_capture_t log;
    const SystemInfoRecord& record = SystemInformation();
    EXPECT_THAT(log.take(), testing::HasSubstr("[Information]"));
    // The second call returns the same record and logs nothing, so the report belongs to the first
    // call alone.
    EXPECT_EQ(&SystemInformation(), &record);
    EXPECT_EQ(log.take(), "");

    EXPECT_GE(record.processors, record.physical_cores);
    EXPECT_GT(record.memory.total_physical, 100u << 20);
    EXPECT_TRUE(DriveInfo('C' - 'A').holds_system);
    // 26 lies one past Z and gives an unknown drive instead of reading beyond the table.
    EXPECT_EQ(DriveInfo(26).type, os::drive_type_t::unknown);
}

TEST(SystemReport, NamesAProcessor) {
    // A name given by the processor wins, with its spaces tidied. Otherwise the signature decides:
    // 0x2640 has type 2, a dual processor, while 0x0640 has type 0 and needs the number after it
    // to tell a Celeron from an unknown model.
    const std::pair<os::processor_id_t, std::string_view> cases[] = {
        {{"GenuineIntel", "  Fast   CPU "}, "Fast CPU"},
        {{"GenuineIntel", "", 0x2640}, "Intel PentiumII or Celeron or Xeon Dual Processor"},
        {{"GenuineIntel", "", 0x0640, 1}, "Intel Celeron Processor"},
        {{"GenuineIntel", "", 0x0640, 5}, "Intel  Unknown Processor (Type:00 Family:6, Model:4)"},
        {{"Somebody"}, "Unknown Unknown Processor"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(processor_name(id), name);
    }
}

TEST(ByteSize, UsesTheLargestUnit) {
    EXPECT_EQ(FormatByteSizeU64(1023), "1023byte");
    // 1536 bytes are 1.5KB, but kilobytes print without decimals; from megabytes on there are two.
    EXPECT_EQ(FormatByteSizeU64(1536), "1KB");
    EXPECT_EQ(FormatByteSizeU64(1572864), "1.50MB");
    // The largest value is one byte short of 16EB, so rounding would print 16.00.
    EXPECT_EQ(FormatByteSizeU64(UINT64_MAX), "15.99EB");
    // The magnitude 2^63 does not fit a signed 64-bit integer, so plain negation would overflow.
    EXPECT_EQ(FormatByteSizeI64(INT64_MIN), "-8.00EB");
}
