// Audio: one music track and any number of effects. The real backend plays through
// SDL_mixer (MP3 included); the recording backend plays nothing and remembers
// every request, for tests. Names are resolved through the search paths.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zw {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    // Returns an effect id (>= 0), or -1 when nothing could be played.
    virtual int playEffect(const std::string& fullPath, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
};

struct AudioRecord {
    enum class Kind { PlayMusic, PauseMusic, ResumeMusic, StopMusic, PlayEffect, StopAllEffects };
    Kind kind;
    std::string file;  // the name as the game passed it
    bool loop = false;
    float pitch = 1.f, pan = 0.f, gain = 1.f;
};

class RecordingAudio : public AudioBackend {
public:
    void playMusic(const std::string& fullPath, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return playing_; }
    int playEffect(const std::string& fullPath, float pitch, float pan, float gain) override;
    void stopAllEffects() override;

    const std::vector<AudioRecord>& records() const { return records_; }
    // File names of the effects played, in order.
    std::vector<std::string> effects() const;
    // The music file that is on (empty when stopped).
    const std::string& currentMusic() const { return music_; }
    bool isMusicPaused() const { return paused_; }
    void clear() { records_.clear(); }

private:
    std::vector<AudioRecord> records_;
    std::string music_;
    bool playing_ = false, paused_ = false;
};

class Audio {
public:
    static Audio& instance();
    // The engine owns the backend; the default is silent recording.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend();
    // The current backend when it is the recording one, else nullptr.
    RecordingAudio* recording();

    void playMusic(const std::string& file, bool loop = true);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    bool isMusicPlaying() const;
    int playEffect(const std::string& file, float pitch = 1.f, float pan = 0.f, float gain = 1.f);
    void stopAllEffects();

private:
    Audio();
    std::unique_ptr<AudioBackend> backend_;
};

// The SDL_mixer backend; nullptr (with a log line) when no audio device opens.
std::unique_ptr<AudioBackend> makeMixerAudio();

}  // namespace zw
