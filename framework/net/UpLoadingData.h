#pragma once
// One queued upload: the file's name, the "time" and "token" form fields, its bytes and an
// optional callback taking the clip name (none when the upload failed).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Marrowby {

class UpLoadingData {
public:
    UpLoadingData(std::string name, int32_t time, std::string token, std::vector<uint8_t> bytes,
                  std::function<void(std::optional<std::string>)> callBack)
        : ClipName(std::move(name)), time(time), token(std::move(token)), Bytes(std::move(bytes)),
          CallBack(std::move(callBack)) {}

    std::string ClipName;
    int32_t time;
    std::string token;
    std::vector<uint8_t> Bytes;
    std::function<void(std::optional<std::string>)> CallBack;
};

}  // namespace Marrowby
