/*
 * Computes power spectra with FFTW's single-precision real-to-complex transform. Each object owns
 * FFTW-allocated input and output buffers and one plan bound to them, so powerSpectrum copies a
 * frame in, executes the plan and squares the magnitudes. Plan creation and destruction share one
 * process-wide mutex.
 */
#include "media/fftw/fftw_real_spectrum.h"

#include <fftw3.h>

#include <mutex>

namespace lirra::media {

namespace {

std::mutex &plannerMutex()
{
    // A function-local static, created on first use.
    static std::mutex mutex;
    return mutex;
}

class FftwRealSpectrum final : public RealSpectrum {
public:
    explicit FftwRealSpectrum(int size)
        : m_size(size)
        , m_in(fftwf_alloc_real(std::size_t(size)))
        , m_out(fftwf_alloc_complex(std::size_t(size / 2 + 1)))
    {
        std::lock_guard lock(plannerMutex());
        // FFTW_ESTIMATE: a plan at once, without timing trial runs (and without touching m_in).
        m_plan = fftwf_plan_dft_r2c_1d(size, m_in, m_out, FFTW_ESTIMATE);
    }
    ~FftwRealSpectrum() override
    {
        {
            std::lock_guard lock(plannerMutex());
            fftwf_destroy_plan(m_plan);
        }
        fftwf_free(m_in);
        fftwf_free(m_out);
    }
    FftwRealSpectrum(const FftwRealSpectrum &) = delete;
    FftwRealSpectrum &operator=(const FftwRealSpectrum &) = delete;

    int frameSize() const override { return m_size; }
    void powerSpectrum(const float *frame, float *power) override
    {
        // The frame is copied into m_in because the plan is bound to that buffer.
        std::copy(frame, frame + m_size, m_in);
        fftwf_execute(m_plan);
        // Power is re² + im², unnormalized; the power array must hold m_size/2 + 1 values.
        for (int k = 0; k <= m_size / 2; ++k)
            power[k] = m_out[k][0] * m_out[k][0] + m_out[k][1] * m_out[k][1];
    }

private:
    int m_size;
    float *m_in;
    fftwf_complex *m_out;
    fftwf_plan m_plan = nullptr;
};

} // namespace

RealSpectrumFactory fftwSpectrumFactory()
{
    return [](int frameSize) -> std::unique_ptr<RealSpectrum> {
        return std::make_unique<FftwRealSpectrum>(frameSize);
    };
}

} // namespace lirra::media
