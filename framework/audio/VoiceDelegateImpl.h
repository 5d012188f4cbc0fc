#pragma once
// The one-shot wrappers of the voice SDK's completion events: each binds the completion of one
// request to one caller's handler. Made, a wrapper subscribes its own handler (mInnerHandler)
// to the event of its kind; `start` issues the request; the completion carrying that request's
// id goes to the caller's handler (mHandler, if any), and the wrapper unsubscribes and is gone.
// Completions of other requests of the same kind pass it by, so two requests of one kind in
// flight each reach their own handler.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/VoiceSdk.h"
#include "engine/core/Log.h"

namespace Marrowby {

template <class Result, engine::voice::Event<Result> engine::voice::PttController::*EventOf>
class VoiceDelegate {
public:
    using Handler = std::function<void(const Result&)>;

    Handler mHandler;
    int mInnerHandler = 0;
    uint32_t mRequest = 0;

    // A wrapper subscribed to its event; it keeps itself alive until its completion.
    template <class Self>
    static std::shared_ptr<Self> Make(Handler handler) {
        auto self = std::make_shared<Self>();
        self->mHandler = std::move(handler);
        self->mInnerHandler = Event().Subscribe([self](const Result& r) { self->OnComplete(r); });
        return self;
    }
    bool Waiting() const { return mInnerHandler != 0; }

protected:
    static engine::voice::Event<Result>& Event() { return engine::voice::Context::Get().GetPtt().*EventOf; }
    // Ends the wrapper without a completion.
    void Drop() {
        if (mInnerHandler) Event().Unsubscribe(std::exchange(mInnerHandler, 0));
    }
    void OnComplete(const Result& r) {
        if (r.request != mRequest || !mInnerHandler) return;
        Handler handler = std::move(mHandler);
        Drop();
        if (handler) handler(r);
    }
    void Deliver(const Result& r) {
        mRequest = r.request;
        OnComplete(r);
    }
};

class AudioRecordDelegateImpl
    : public VoiceDelegate<engine::voice::RecordResult, &engine::voice::PttController::onRecordComplete> {
public:
    static std::shared_ptr<AudioRecordDelegateImpl> Create(Handler handler) {
        return Make<AudioRecordDelegateImpl>(std::move(handler));
    }
    // An empty path: the error line and no request. A refusal of the SDK completes at once
    // with -1 and an empty path.
    void start(const std::string& savePath) {
        if (savePath.empty()) {
            engine::Log::Error("AudioRecordDelegateImpl-----------> 路径为空");
            Drop();
            return;
        }
        uint32_t request = 0;
        int code = engine::voice::Context::Get().GetPtt().StartRecording(savePath, request);
        if (code != engine::voice::OK) return Deliver({0, -1, {}});
        mRequest = request;
    }
};

class FileUploadDelegateImpl
    : public VoiceDelegate<engine::voice::UploadResult, &engine::voice::PttController::onUploadComplete> {
public:
    static std::shared_ptr<FileUploadDelegateImpl> Create(Handler handler) {
        return Make<FileUploadDelegateImpl>(std::move(handler));
    }
    void start(const std::string& filePath) { mRequest = engine::voice::Context::Get().GetPtt().UploadFile(filePath); }
};

class FileDownloadDelegateImpl
    : public VoiceDelegate<engine::voice::DownloadResult, &engine::voice::PttController::onDownloadComplete> {
public:
    static std::shared_ptr<FileDownloadDelegateImpl> Create(Handler handler) {
        return Make<FileDownloadDelegateImpl>(std::move(handler));
    }
    void start(const std::string& fileId, const std::string& savePath) {
        mRequest = engine::voice::Context::Get().GetPtt().DownloadFile(fileId, savePath);
    }
};

class ConvertTextDelegateImpl
    : public VoiceDelegate<engine::voice::TextResult, &engine::voice::PttController::onSpeechToTextComplete> {
public:
    static std::shared_ptr<ConvertTextDelegateImpl> Create(Handler handler) {
        return Make<ConvertTextDelegateImpl>(std::move(handler));
    }
    void start(const std::string& fileId, const std::string& language) {
        mRequest = engine::voice::Context::Get().GetPtt().SpeechToText(fileId, language);
    }
};

class AudioPlayDelegateImpl
    : public VoiceDelegate<engine::voice::PlayResult, &engine::voice::PttController::onPlayComplete> {
public:
    static std::shared_ptr<AudioPlayDelegateImpl> Create(Handler handler) {
        return Make<AudioPlayDelegateImpl>(std::move(handler));
    }
    void start(const std::string& filePath) { mRequest = engine::voice::Context::Get().GetPtt().PlayFile(filePath); }
};

}  // namespace Marrowby
