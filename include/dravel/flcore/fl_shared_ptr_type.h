#pragma once
// The runtime's shared pointer: a boost::shared_ptr that adds no field, so
// a pointer thrown as fl_shared_ptr<T> is caught as boost::shared_ptr<T>.
#include <boost/shared_ptr.hpp>

#include <utility>

namespace dravel::flcore {

template <class T>
class fl_shared_ptr : public boost::shared_ptr<T> {
public:
    using boost::shared_ptr<T>::shared_ptr;
    fl_shared_ptr() = default;
    fl_shared_ptr(const boost::shared_ptr<T>& other) : boost::shared_ptr<T>(other) {}
    fl_shared_ptr(boost::shared_ptr<T>&& other) : boost::shared_ptr<T>(std::move(other)) {}
};

} // namespace dravel::flcore
