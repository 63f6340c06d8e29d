// The audio facade and the recording backend. The facade resolves names through
// the search paths; the recording backend keeps the names as the game gave them.
#include "zw/Audio.h"

#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace zw {

// ---- recording backend ------------------------------------------------------

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    records_.push_back({AudioRecord::Kind::PlayMusic, file, loop});
    music_ = file;
    playing_ = true;
    paused_ = false;
}

void RecordingAudio::pauseMusic() {
    records_.push_back({AudioRecord::Kind::PauseMusic, {}});
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
}

void RecordingAudio::resumeMusic() {
    records_.push_back({AudioRecord::Kind::ResumeMusic, {}});
    if (paused_) {
        playing_ = true;
        paused_ = false;
    }
}

void RecordingAudio::stopMusic() {
    records_.push_back({AudioRecord::Kind::StopMusic, {}});
    music_.clear();
    playing_ = paused_ = false;
}

int RecordingAudio::playEffect(const std::string& file, float pitch, float pan, float gain) {
    records_.push_back({AudioRecord::Kind::PlayEffect, file, false, pitch, pan, gain});
    return static_cast<int>(records_.size() - 1);
}

void RecordingAudio::stopAllEffects() { records_.push_back({AudioRecord::Kind::StopAllEffects, {}}); }

std::vector<std::string> RecordingAudio::effects() const {
    std::vector<std::string> out;
    for (const auto& r : records_)
        if (r.kind == AudioRecord::Kind::PlayEffect) out.push_back(r.file);
    return out;
}

// ---- facade -----------------------------------------------------------------

Audio& Audio::instance() {
    static Audio a;
    return a;
}

Audio::Audio() : backend_(std::make_unique<RecordingAudio>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
}

AudioBackend& Audio::backend() { return *backend_; }

RecordingAudio* Audio::recording() { return dynamic_cast<RecordingAudio*>(backend_.get()); }

namespace {

// What the backend gets for `file`: the game's own name for the recorder, the
// full path for a real player; empty (logged) when the file is missing.
std::string target(Audio& audio, const std::string& file) {
    std::string full = FileUtils::instance().fullPathForFilename(file);
    if (full.empty()) {
        log("audio: sound file not found: %s", file.c_str());
        return {};
    }
    return audio.recording() ? file : full;
}

}  // namespace

void Audio::playMusic(const std::string& file, bool loop) {
    std::string t = target(*this, file);
    if (!t.empty()) backend_->playMusic(t, loop);
}

void Audio::pauseMusic() { backend_->pauseMusic(); }

void Audio::resumeMusic() { backend_->resumeMusic(); }

void Audio::stopMusic() { backend_->stopMusic(); }

bool Audio::isMusicPlaying() const { return backend_->isMusicPlaying(); }

int Audio::playEffect(const std::string& file, float pitch, float pan, float gain) {
    std::string t = target(*this, file);
    return t.empty() ? -1 : backend_->playEffect(t, pitch, pan, gain);
}

void Audio::stopAllEffects() { backend_->stopAllEffects(); }

}  // namespace zw
