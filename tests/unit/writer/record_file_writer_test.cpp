// The streaming record writer: records come out in order however small the ring, and patches
// land in the right record whether it is still in memory, being written or on the file.
#include "company_writer/record_file_writer.h"
#include "company_writer/writer_error.h"
#include "writer_test_support.h"

namespace corvant {
namespace {
using namespace writer_test;

TEST(RecordFileWriter, PatchesReachRecordsInTheRingAndOnTheFile) {
  ScratchDir scratch;
  for (std::size_t bufferBytes : {std::size_t{8}, std::size_t{32}, std::size_t{96}, std::size_t{1} << 20}) {
    const auto path = scratch / ("f" + std::to_string(bufferBytes));
    std::vector<std::uint32_t> model;  // the second u32 of every record
    {
      RecordFileWriter out(path, 8, bufferBytes);
      for (std::uint32_t n = 1; n <= 200; ++n) {
        auto slot = out.AppendSlot();
        for (int i = 0; i < 4; ++i) slot[i] = static_cast<std::byte>((n >> (8 * i)) & 0xFF);
        model.push_back(0);
        // Link an earlier record to this one, near and far back.
        for (std::uint32_t back : {1u, 3u, 17u, 150u}) {
          if (n > back) {
            out.PatchU32(n - back, 4, n);
            model[n - back - 1] = n;
          }
        }
      }
      EXPECT_EQ(out.count(), 200u);
      out.Close();
    }
    const auto bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 200u * 8) << bufferBytes;
    for (std::uint32_t n = 1; n <= 200; ++n) {
      EXPECT_EQ(U32At(bytes, (n - 1) * 8), n) << bufferBytes;
      EXPECT_EQ(U32At(bytes, (n - 1) * 8 + 4), model[n - 1]) << "record " << n << ", buffer " << bufferBytes;
    }
  }
}

TEST(RecordFileWriter, RefusesWrongSizesAndPatchesOutsideTheFile) {
  ScratchDir scratch;
  RecordFileWriter out(scratch / "f", 8);
  std::vector<std::byte> seven(7);
  EXPECT_THROW(out.Append(seven), WriterError);
  out.AppendSlot();
  EXPECT_THROW(out.PatchU32(2, 0, 1), WriterError);
  EXPECT_THROW(out.PatchU32(1, 6, 1), WriterError);
  out.Close();
  EXPECT_THROW(out.AppendSlot(), WriterError);
  EXPECT_THROW(RecordFileWriter(scratch / "missing" / "f", 8), WriterError);
}

}  // namespace
}  // namespace corvant
