// marrowby-devserver: local stand-ins of the outside services for development and tests.
#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <cstdio>
#include <thread>

#include "apps/CommandLineHints.h"
#include "apps/devserver/ContentServer.h"
#include "apps/devserver/FileServer.h"
#include "apps/devserver/GameServer.h"
#include "apps/devserver/KeyPrefix.h"
#include "apps/devserver/SpeechServer.h"
#include "apps/devserver/VoiceCloud.h"

namespace {
// A signal handler may portably write only a volatile sig_atomic_t or a lock-free atomic, so it
// just sets this flag and main does the stopping.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"marrowby-devserver: game server stand-in speaking the packet format"};
    devserver::GameServerOptions options;
    options.port = 7000;
    app.add_option("--port", options.port, "TCP port of the game server (0: any free port)")->capture_default_str();
    app.add_option("--bind", options.bind, "address to listen on")->capture_default_str();
    app.add_option("--key", options.key, "server key: mask bodies as the real server does (0: off)")->capture_default_str();
    std::string keyPrefixFile;
    app.add_option("--key-prefix-file", keyPrefixFile,
                   "file holding the shared key prefix used with --key: a build's builder.json or a text file "
                   "whose first line is the prefix (default: the environment variable " +
                       std::string(devserver::KEY_PREFIX_VARIABLE) + ")");
    std::string contentDir;
    int httpPort = 8080;
    app.add_option("--content", contentDir, "content-server tree to serve over HTTP (marrowby-pack --server)");
    app.add_option("--http-port", httpPort, "HTTP port of the content server (0: any free port)")->capture_default_str();
    int filePort = -1, speechPort = -1;
    std::string speechKeysFile;
    devserver::SpeechOptions speech;
    app.add_option("--file-port", filePort, "serve the voice-clip file server on this loopback port (0: any free port)");
    app.add_option("--speech-port", speechPort, "serve the speech service on this loopback port (0: any free port)");
    app.add_option("--speech-keys-file", speechKeysFile,
                   "builder.json holding the speechApiKey and speechSecretKey the speech service accepts (default: "
                   "MARROWBY_SPEECH_API_KEY and MARROWBY_SPEECH_SECRET_KEY; none: any keys)");
    app.add_option("--speech-text", speech.recognitionText, "what the speech service recognises in any audio")
        ->capture_default_str();
    std::string voiceConfig;
    int voicePort = 8090;
    devserver::VoiceCloudOptions voice;
    app.add_option("--voice-config", voiceConfig,
                   "a build's builder.json: serve the voice-messaging cloud for its voiceAppId and voiceAuthKey");
    app.add_option("--voice-port", voicePort, "HTTP port of the voice cloud (0: any free port)")->capture_default_str();
    app.add_option("--voice-text", voice.text, "the voice cloud's answer to every speech-to-text request");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (std::string hint = apps::UnknownOptionHint(app, argc, argv); !hint.empty()) {
            std::fprintf(stderr, "marrowby-devserver: %s\n", hint.c_str());
            return static_cast<int>(CLI::ExitCodes::ExtrasError);
        }
        return app.exit(e);
    }
    if (std::string error; !devserver::ReadSpeechKeys(speechKeysFile, speech, error)) {
        std::fprintf(stderr, "marrowby-devserver: %s\n", error.c_str());
        return 1;
    }
    if (std::string error; !devserver::ReadKeyPrefix(keyPrefixFile, options.keyPrefix, error)) {
        std::fprintf(stderr, "marrowby-devserver: %s\n", error.c_str());
        return 1;
    }

    std::unique_ptr<devserver::ContentServer> content;
    if (!contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(contentDir, ec)) {
            std::fprintf(stderr, "marrowby-devserver: no content-server tree at %s (marrowby-pack CONTENT --server %s makes one)\n",
                         contentDir.c_str(), contentDir.c_str());
            return 1;
        }
        if (!std::filesystem::is_regular_file(std::filesystem::path(contentDir) / "src.json", ec))
            std::fprintf(stderr, "marrowby-devserver: warning: %s holds no src.json; players will find no content there\n",
                         contentDir.c_str());
        content = std::make_unique<devserver::ContentServer>(contentDir);
        std::string error;
        if (!content->Start(options.bind, httpPort, error)) {
            std::fprintf(stderr, "marrowby-devserver: %s\n", error.c_str());
            return 1;
        }
        std::printf("content server on %s serving %s\n", content->Url().c_str(), contentDir.c_str());
        std::fflush(stdout);
    }

    devserver::FileServer files;
    if (filePort >= 0) {
        if (std::string error; !files.Start(filePort, error)) {
            std::fprintf(stderr, "marrowby-devserver: %s\n", error.c_str());
            return 1;
        }
        std::printf("file server on %s (upload %s, download %s)\n", files.Url().c_str(), files.UploadUrl().c_str(),
                    files.DownloadUrl().c_str());
    }
    speech.log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    devserver::SpeechServer speechServer(speech);
    if (speechPort >= 0) {
        if (std::string error; !speechServer.Start(speechPort, error)) {
            std::fprintf(stderr, "marrowby-devserver: %s\n", error.c_str());
            return 1;
        }
        std::printf("speech service on %s\n", speechServer.Url().c_str());
    }
    std::unique_ptr<devserver::VoiceCloud> voiceCloud;
    if (!voiceConfig.empty()) {
        std::string error;
        if (!devserver::ReadVoiceCredentials(voiceConfig, voice, error)) {
            std::fprintf(stderr, "marrowby-devserver: %s\n", error.c_str());
            return 1;
        }
        voiceCloud = std::make_unique<devserver::VoiceCloud>(voice);
        if (!voiceCloud->Start(options.bind, voicePort, error)) {
            std::fprintf(stderr, "marrowby-devserver: %s\n", error.c_str());
            return 1;
        }
        std::printf("voice cloud on %s\n", voiceCloud->Url().c_str());
        std::fflush(stdout);
    }

    devserver::GameServer server(options);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "marrowby-devserver: cannot listen on %s:%d: %s\n", options.bind.c_str(), options.port,
                     error.c_str());
        return 1;
    }
    std::printf("game server listening on %s:%d\n", options.bind.c_str(), server.Port());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    if (content) content->Stop();
    if (voiceCloud) voiceCloud->Stop();
    return 0;
}
