#include "formats/TextBatch.h"

namespace vardelk {

void TextBatch::AddText(const void* data, std::size_t size) {
  Flush();
  os_.Write(data, size);
}

void TextBatch::Flush() {
  if (at_ != nullptr) os_.Commit(at_);
  at_ = nullptr;
  end_ = nullptr;
}

void TextBatch::Refill(std::size_t size) {
  Flush();
  const TextOut::Room room = os_.Reserve(size);
  at_ = room.at;
  end_ = room.end;
}

void TextBatch::AddUnusual(TextSpan text) {
  const unsigned char* const bytes = text.bytes;
  const auto* zero = static_cast<const unsigned char*>(std::memchr(bytes, 0, text.size));
  const auto shown = static_cast<std::size_t>(zero != nullptr ? zero - bytes : text.size);
  if (shown == 0) return;
  if (shown <= kTextOutRoomSize && std::memchr(bytes, '\n', shown) == nullptr) {
    if (shown > static_cast<std::size_t>(end_ - at_)) Refill(shown);
    std::memcpy(at_, bytes, shown);
    at_ += shown;
    return;
  }
  // The stream writes the line feeds as it should.
  AddText(bytes, shown);
}

}  // namespace vardelk
