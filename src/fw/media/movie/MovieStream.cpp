/*
 * Splits an Ogg file into Theora pictures and Vorbis sound. open() has readHeaders find the tracks
 * and feed their header packets to the codecs; enableSound may then turn sound on, and step()
 * passes decoded output to a sink. readPage brings file bytes through one shared sync state, and
 * route gives a page to the track with its serial number. Packets already collected are tried
 * before another page is read. A page points into the sync buffer, so it must be used before the
 * next readPage call.
 */
#include "fw/media/movie/MovieStream.h"

#include <algorithm>
#include <utility>

#include "orlet/OlLogger.h"

namespace tvn::movie {

bool MovieStream::Track::pageIn(ogg_page& page)
{
    // body_fill counts the bytes held for packets, so a packet that continues over page after page
    // is refused once it passes the limit.
    return ogg_stream_pagein(&state_, &page) == 0 && state_.body_fill <= kMaxPacketBytes;
}

std::unique_ptr<MovieStream> MovieStream::open(std::unique_ptr<MovieFile> file, std::string name)
{
    std::unique_ptr<MovieStream> stream(new MovieStream(std::move(file), std::move(name)));
    if (const char* why = stream->readHeaders()) {
        orlet::OlLogger::warn("[movie] '%s': %s", stream->name_.c_str(), why);
        return nullptr;
    }
    stream->format_.width = stream->pictures_->width();
    stream->format_.height = stream->pictures_->height();
    if (stream->vorbis_) {
        stream->format_.soundChannels = stream->vorbis_->channels();
        stream->format_.soundRate = stream->vorbis_->rate();
    }
    return stream;
}

MovieStream::MovieStream(std::unique_ptr<MovieFile> file, std::string name)
    : file_(std::move(file)), name_(std::move(name))
{
    ogg_sync_init(&sync_);
}

MovieStream::~MovieStream()
{
    ogg_sync_clear(&sync_);
}

const char* MovieStream::readHeaders()
{
    // Every track starts with a page of its own; the first page that starts
    // none ends the list of tracks.
    bool listingTracks = true;
    bool pictureHeadersDone = false;
    bool sawPage = false;
    for (;;) {
        ogg_packet packet;
        if (video_ && !pictureHeadersDone) {
            // Peeked, so that the first picture's packet stays in its track.
            const int peeked = video_->packetPeek(packet);
            if (peeked < 0) {
                return "Theora headers damaged";
            }
            if (peeked > 0) {
                // The codec answers above zero for a header, zero for the first picture packet and
                // below zero for an error. On zero the packet stays in the track, and step()
                // decodes it later.
                const int header = pictures_->headerIn(packet);
                if (header < 0) {
                    return "broken Theora header";
                }
                if (header > 0) {
                    video_->packetOut(packet);
                    continue;
                }
                const char* why = nullptr;
                if (!pictures_->start(why)) {
                    return why;
                }
                pictureHeadersDone = true;
                continue;
            }
        }
        if (sound_ && !vorbis_->headersComplete()) {
            const int taken = sound_->packetOut(packet);
            if (taken < 0) {
                return "Vorbis headers damaged";
            }
            if (taken > 0) {
                if (!vorbis_->headerIn(packet)) {
                    return "broken Vorbis header";
                }
                continue;
            }
        }
        if (pictureHeadersDone && (!sound_ || vorbis_->headersComplete())) {
            return nullptr;
        }
        // bytesRead_ counts everything read from the file, so pages of skipped tracks use up this
        // allowance too.
        if (bytesRead_ > kMaxHeaderBytes) {
            return "headers not complete within 4 MiB";
        }
        ogg_page page;
        switch (readPage(page)) {
        case PageRead::Page:
            break;
        case PageRead::End:
            return !sawPage ? "not an Ogg stream" : video_ ? "headers cut short" : "no Theora track";
        case PageRead::Damaged:
            // Data that is not Ogg also arrives here, since the sync state reports the bytes it
            // skips while looking for a page; sawPage tells the two cases apart.
            return !sawPage ? "not an Ogg stream" : "damaged header page";
        case PageRead::ReadError:
            return "read error";
        }
        sawPage = true;
        if (ogg_page_bos(&page)) {
            // A track that starts after the others is no part of this movie.
            if (listingTracks) {
                identify(page);
            }
            continue;
        }
        listingTracks = false;
        if (!video_) {
            return "no Theora track";
        }
        // Sound pages are taken whether or not sound will be enabled, because the Vorbis headers
        // are needed to fill the format.
        if (!route(page, true)) {
            return "damaged header page";
        }
    }
}

void MovieStream::identify(ogg_page& page)
{
    // Each candidate track reads the page afresh, so a failed guess takes
    // nothing from the next one.
    ogg_packet packet;
    if (!video_) {
        auto track = std::make_unique<Track>(ogg_page_serialno(&page));
        auto pictures = std::make_unique<TheoraPictures>();
        if (track->pageIn(page) && track->packetPeek(packet) == 1 && pictures->headerIn(packet) > 0) {
            // Taken out only after the codec accepted it, so that the next peek in readHeaders
            // finds the second header.
            track->packetOut(packet);
            video_ = std::move(track);
            pictures_ = std::move(pictures);
            return;
        }
    }
    // Reached by a page that is not Theora, and also by a second Theora track, which then has to
    // pass as Vorbis or be left out.
    if (!sound_) {
        auto track = std::make_unique<Track>(ogg_page_serialno(&page));
        auto vorbis = std::make_unique<VorbisSound>();
        if (track->pageIn(page) && track->packetPeek(packet) == 1 && vorbis->identify(packet)) {
            track->packetOut(packet);
            sound_ = std::move(track);
            vorbis_ = std::move(vorbis);
        }
    }
}

bool MovieStream::route(ogg_page& page, bool takeSound)
{
    const int serial = ogg_page_serialno(&page);
    if (serial == video_->serial()) {
        return video_->pageIn(page);
    }
    // While sound is off its pages are dropped; if they were collected with nobody taking the
    // packets, they would pile up past kMaxPacketBytes and end the movie as damaged.
    if (takeSound && sound_ && serial == sound_->serial()) {
        return sound_->pageIn(page);
    }
    return true;
}

MovieStream::PageRead MovieStream::readPage(ogg_page& page)
{
    for (;;) {
        const int result = ogg_sync_pageout(&sync_, &page);
        if (result == 1) {
            return PageRead::Page;
        }
        // A negative result means bytes were skipped to find the next page. Reading could go on,
        // but the gap is treated as damage.
        if (result < 0) {
            return PageRead::Damaged;
        }
        char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(kReadChunk));
        if (buffer == nullptr) {
            return PageRead::ReadError;
        }
        const std::int64_t count = file_->read(buffer, kReadChunk);
        if (count < 0) {
            return PageRead::ReadError;
        }
        if (count == 0) {
            return PageRead::End;
        }
        // Only the bytes really read are reported. A short read is fine: the loop tries for a page
        // again and asks for more if it is still incomplete.
        ogg_sync_wrote(&sync_, static_cast<long>(count));
        bytesRead_ += count;
    }
}

bool MovieStream::enableSound()
{
    // With sound already on this returns true without starting the codec a second time; with no
    // Vorbis track it returns false.
    if (!vorbis_ || soundOn_) {
        return soundOn_;
    }
    if (vorbis_->channels() > VorbisSound::kMaxChannels) {
        orlet::OlLogger::info("[movie] '%s': %d-channel sound is not played", name_.c_str(), vorbis_->channels());
        return false;
    }
    if (vorbis_->rate() < VorbisSound::kMinRate || vorbis_->rate() > VorbisSound::kMaxRate) {
        orlet::OlLogger::info("[movie] '%s': sound at %ld Hz is not played", name_.c_str(), vorbis_->rate());
        return false;
    }
    soundOn_ = vorbis_->start();
    return soundOn_;
}

MovieStream::Step MovieStream::fail(const char* why)
{
    // The flag keeps the log to one line and makes later steps fail at once instead of reading
    // past the damage.
    if (!failed_) {
        orlet::OlLogger::warn("[movie] '%s': %s; the movie ends early", name_.c_str(), why);
        failed_ = true;
    }
    return Step::Failed;
}

MovieStream::Step MovieStream::step(MovieStreamSink& sink)
{
    if (failed_) {
        return Step::Failed;
    }
    for (;;) {
        ogg_packet packet;
        // Pictures come first; sound packets are taken only when no complete picture packet is
        // waiting.
        int taken = video_->packetOut(packet);
        if (taken < 0) {
            return fail("picture data missing");
        }
        if (taken > 0) {
            MoviePicture picture;
            switch (pictures_->decode(packet, picture)) {
            case TheoraPictures::Result::Picture:
                sink.onPicture(std::move(picture));
                return Step::Produced;
            case TheoraPictures::Result::NoPicture:
                // Continues the outer loop: a repeated picture hands nothing to the sink, so the
                // step is not over yet.
                continue;
            case TheoraPictures::Result::Failed:
                return fail("damaged picture data");
            }
        }
        if (soundOn_) {
            taken = sound_->packetOut(packet);
            if (taken < 0) {
                return fail("sound data missing");
            }
            if (taken > 0) {
                samples_.clear();
                if (!vorbis_->decode(packet, samples_)) {
                    return fail("damaged sound data");
                }
                // Vorbis gets its output from the overlap of two blocks, so the first sound packet
                // yields no samples and the loop goes on to the next.
                if (!samples_.empty()) {
                    sink.onSound(samples_);
                    return Step::Produced;
                }
                continue;
            }
        }
        ogg_page page;
        switch (readPage(page)) {
        case PageRead::Page:
            if (!route(page, soundOn_)) {
                return fail("damaged page");
            }
            break;
        case PageRead::End:
            // Bytes left in the sync state belong to an incomplete page. If 300 bytes of a cut-off
            // page remain, fill exceeds returned by 300 and the movie counts as damaged; after a
            // complete last page the two are equal.
            if (sync_.fill > sync_.returned) {
                return fail("data ends inside a page");
            }
            return Step::End;
        case PageRead::Damaged:
            return fail("damaged page");
        case PageRead::ReadError:
            return fail("read error");
        }
    }
}

double MovieStream::endTime() const
{
    // Sound counts only when it is decoded. With pictures ending at 10.00 and sound at 10.25, the
    // result is 10.25 with sound on and 10.00 with it off.
    return std::max(pictures_->endTime(), soundOn_ ? vorbis_->endTime() : 0.0);
}

} // namespace tvn::movie
